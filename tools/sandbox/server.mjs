#!/usr/bin/env node
// Command line of the sandbox: parses the options, starts it, prints where it listens and how to sign in, and
// stops it on SIGINT or SIGTERM.

import { parseArgs } from 'node:util';
import { DEFAULT_PENDING, MAX_PENDING } from './data.mjs';
import { createSandbox, isLoopbackHost } from './sandbox.mjs';

const USAGE = `Usage: node tools/sandbox/server.mjs [--port N] [--host 127.0.0.1 [--allow-remote]]
                                  [--new-order-every SECONDS] [--latency MS] [--log-requests FILE] [--pending N]
                                  [--state-file FILE] [--strict-in-progress]

  --port N                  port to listen on (default 8787; 0 picks a free port)
  --host ADDRESS            address to listen on (default 127.0.0.1; only loopback without --allow-remote)
  --allow-remote            listen on an address other machines can reach: anyone there can sign in with the
                            demo accounts and drive the control endpoints
  --new-order-every SECONDS create an order waiting for validation for every signed-in account this often
  --latency MS              delay every backend reply by MS milliseconds
  --log-requests FILE       append every backend request to FILE as one JSON line (secrets redacted)
  --pending N               orders waiting for validation at start (default ${DEFAULT_PENDING})
  --state-file FILE         keep the sessions and the orders in FILE, and start from it when it exists
  --strict-in-progress      the "in_progress" filter lists only orders being prepared, not those waiting for
                            validation`;

const ACCOUNT_NOTES = {
  owner: 'signs in as "client"; owner of the 3 establishments; sees the finances',
  manager: 'signs in as "driver", so the portal switches it to "client"; manager of 2 establishments',
  staff: 'signs in as "client"; staff of 1 establishment; no finance permission',
};

function wholeNumber(text, name, max = Number.MAX_SAFE_INTEGER) {
  if (!/^\d+$/.test(text) || Number(text) > max) {
    console.error(`${name} must be a whole number${max < Number.MAX_SAFE_INTEGER ? ` up to ${max}` : ''}\n\n${USAGE}`);
    process.exit(2);
  }
  return Number(text);
}

function parseOptions() {
  let values;
  try {
    ({ values } = parseArgs({
      options: {
        port: { type: 'string', default: '8787' },
        host: { type: 'string', default: '127.0.0.1' },
        'allow-remote': { type: 'boolean', default: false },
        'new-order-every': { type: 'string', default: '0' },
        latency: { type: 'string', default: '0' },
        'log-requests': { type: 'string' },
        pending: { type: 'string', default: String(DEFAULT_PENDING) },
        'state-file': { type: 'string' },
        'strict-in-progress': { type: 'boolean', default: false },
        help: { type: 'boolean', short: 'h' },
      },
    }));
  } catch (error) {
    console.error(`${error.message}\n\n${USAGE}`);
    process.exit(2);
  }
  if (values.help) {
    console.log(USAGE);
    process.exit(0);
  }
  if (!isLoopbackHost(values.host) && !values['allow-remote']) {
    console.error(`--host ${values.host} is not this machine's loopback: add --allow-remote to listen there\n\n${USAGE}`);
    process.exit(2);
  }
  return {
    host: values.host,
    allowRemote: values['allow-remote'],
    port: wholeNumber(values.port, '--port', 65535),
    newOrderEverySeconds: wholeNumber(values['new-order-every'], '--new-order-every'),
    latencyMs: wholeNumber(values.latency, '--latency'),
    logFile: values['log-requests'],
    pending: wholeNumber(values.pending, '--pending', MAX_PENDING),
    stateFile: values['state-file'],
    strictInProgress: values['strict-in-progress'],
  };
}

const options = parseOptions();
if (!isLoopbackHost(options.host)) {
  console.error(
    `warning: listening on ${options.host}: anyone who can reach it can sign in with the demo accounts and ` +
      'drive the control endpoints',
  );
}
const sandbox = createSandbox(options);
let url;
try {
  ({ url } = await sandbox.listen());
} catch (error) {
  console.error(`cannot listen on ${options.host}:${options.port}: ${error.message}`);
  process.exit(1);
}

const lines = [
  `listening on ${url}`,
  `Selvane sandbox: backend ${url}/index.php, realtime ${url} (socket.io)`,
  `Run the portal with SELVANE_API_BASE_URL=${url} SELVANE_REALTIME_URL=${url}`,
  'Demo accounts (phone / password):',
  ...Object.entries(sandbox.credentials).map(
    ([key, { phone, password }]) => `  ${phone} / ${password}  (${key}: ${ACCOUNT_NOTES[key]})`,
  ),
  `Control endpoints under ${url}/sandbox/ (see tools/sandbox/README.md)`,
];
if (options.newOrderEverySeconds > 0)
  lines.push(`A new order arrives every ${options.newOrderEverySeconds} s for every signed-in account.`);
console.log(lines.join('\n'));

for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, async () => {
    await sandbox.close();
    process.exit(0);
  });
}
