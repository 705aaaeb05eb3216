// Sign-in credentials of the demo accounts. They come from the environment so that nobody has to edit code to
// change them; the defaults are the documented demo values.

const DEMO_CREDENTIALS = {
  owner: { phone: '+221 77 100 00 01', password: 'thieboudienne' },
  manager: { phone: '+221 78 200 00 02', password: 'yassa' },
  staff: { phone: '+221 76 300 00 03', password: 'mafe' },
};

/** The phone and password of each demo account, keyed by owner, manager and staff. */
export function demoCredentials(env = process.env) {
  const credentials = {};
  for (const [key, demo] of Object.entries(DEMO_CREDENTIALS)) {
    const prefix = `SANDBOX_${key.toUpperCase()}`;
    credentials[key] = {
      phone: env[`${prefix}_PHONE`] || demo.phone,
      password: env[`${prefix}_PASSWORD`] || demo.password,
    };
  }
  return credentials;
}

/**
 * The national number of a Senegalese phone: digits only, without the 221 country code, so that
 * "+221 77 100 00 01", "221771000001" and "77 100 00 01" are the same account.
 */
export function nationalNumber(phone) {
  const digits = String(phone).replace(/\D/g, '');
  return digits.length === 12 && digits.startsWith('221') ? digits.slice(3) : digits;
}
