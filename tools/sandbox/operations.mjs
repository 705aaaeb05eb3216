// The backend functions, chosen by name: each checks its caller and its body and gives the reply envelope.

import { nationalNumber } from './credentials.mjs';
import { Refusal, failure, success } from './http.mjs';
import {
  ORDER_FILTERS,
  establishmentsOf,
  financeSummaryOf,
  financesOf,
  isPendingValidation,
  metricsOf,
  orderPage,
  ordersOf,
} from './portal.mjs';

export const RECENT_ORDERS = 8;
const MAX_PAGE_SIZE = 100;
const MAX_PREPARATION_MINUTES = 240;
const MAX_ZONE_LENGTH = 80;

// Who may call each function: nobody signed in, any session, or a session in the portal's "client" role.
const OPERATIONS = {
  auth_password_login: { caller: 'anyone', run: signIn },
  auth_switch_role: { caller: 'session', run: switchRole },
  selvane_portal_dashboard: { caller: 'client', run: dashboard },
  selvane_portal_orders: { caller: 'client', run: orders },
  selvane_portal_establishments: { caller: 'client', run: establishments },
  selvane_portal_finances: { caller: 'client', run: finances },
  client_validate_food_order: { caller: 'client', run: validateOrder },
  user_update_profile: { caller: 'client', run: updateProfile },
};

/**
 * Runs one backend function. `store.world` is the current demo world; `faults` may change how it reads a
 * request; `authorization` is the request's Authorization header, if any. Gives the HTTP status and the
 * envelope.
 */
export function runOperation({ store, sessions, faults }, name, bodyText, authorization) {
  try {
    const operation = Object.hasOwn(OPERATIONS, name) ? OPERATIONS[name] : null;
    if (!operation) throw new Refusal(404, 'Opération inconnue.', 'unknown_operation');
    const session = operation.caller === 'anyone' ? null : authenticate(sessions, authorization, operation.caller);
    const context = {
      world: store.world,
      sessions,
      faults,
      session,
      account: session && store.world.accounts.find((account) => account.id === session.accountId),
      body: parseBody(bodyText),
    };
    return { status: 200, body: success(operation.run(context)) };
  } catch (error) {
    if (!(error instanceof Refusal)) throw error;
    return { status: error.status, body: failure(error.message, error.reason) };
  }
}

function authenticate(sessions, authorization, caller) {
  const match = /^Bearer\s+(\S+)\s*$/i.exec(authorization ?? '');
  if (!match) throw new Refusal(401, 'Authentification requise. Veuillez vous connecter.', 'missing_token');
  const session = sessions.find(match[1]);
  if (!session) throw new Refusal(401, 'Votre session a expiré. Veuillez vous reconnecter.', 'invalid_token');
  if (caller === 'client' && session.role !== 'client') {
    throw new Refusal(403, 'Ce compte doit d’abord passer en espace partenaire.', 'role_not_allowed');
  }
  return session;
}

function parseBody(text) {
  let body;
  try {
    body = JSON.parse(text);
  } catch {
    throw new Refusal(400, 'Requête invalide.', 'invalid_json');
  }
  if (body === null || typeof body !== 'object' || Array.isArray(body)) {
    throw new Refusal(400, 'Requête invalide.', 'invalid_json');
  }
  return body;
}

function signIn({ world, sessions, body }) {
  const invalid = () =>
    new Refusal(422, 'Saisissez votre numéro de téléphone et votre mot de passe.', 'validation_error');
  const phone = text(body, 'phone', invalid);
  const password = text(body, 'password', invalid);
  requireDeviceId(body);
  if (typeof body.device !== 'object' || body.device === null || Array.isArray(body.device)) {
    throw new Refusal(422, 'Informations sur l’appareil manquantes.', 'validation_error');
  }
  const account = world.accounts.find(
    (candidate) => nationalNumber(candidate.phone) === nationalNumber(phone) && candidate.password === password,
  );
  if (!account) throw new Refusal(401, 'Numéro de téléphone ou mot de passe incorrect.', 'invalid_credentials');
  const token = sessions.open(account.id, account.signInRole);
  return { token, role: account.signInRole, profile: account.profile };
}

function switchRole({ sessions, session, account, body }) {
  if (body.role !== 'client') throw new Refusal(422, 'Ce rôle n’est pas disponible pour ce compte.', 'invalid_role');
  requireDeviceId(body);
  sessions.revoke(session.token);
  const token = sessions.open(account.id, 'client');
  return { token, role: 'client', profile: account.profile };
}

function dashboard({ world, account }) {
  return {
    profile: account.profile,
    metrics: metricsOf(world, account),
    finances: financeSummaryOf(world, account),
    establishments: establishmentsOf(world, account),
    recent_orders: ordersOf(world, account).slice(0, RECENT_ORDERS),
  };
}

function orders({ world, account, body, faults }) {
  if (typeof body.status !== 'string' || !Object.hasOwn(ORDER_FILTERS, body.status)) {
    throw new Refusal(422, 'Filtre de commandes inconnu.', 'invalid_status');
  }
  const query = text(body, 'query', () => new Refusal(422, 'Recherche invalide.', 'invalid_query'));
  const page = integer(
    body,
    'page',
    1,
    Number.MAX_SAFE_INTEGER,
    () => new Refusal(422, 'Numéro de page invalide.', 'invalid_page'),
  );
  const size = integer(
    body,
    'size',
    1,
    MAX_PAGE_SIZE,
    () => new Refusal(422, 'Taille de page invalide.', 'invalid_page_size'),
  );
  return orderPage(world, account, {
    status: body.status,
    query,
    page,
    size,
    strictInProgress: faults?.strictInProgress ?? false,
  });
}

function establishments({ world, account }) {
  return { establishments: establishmentsOf(world, account) };
}

function finances({ world, account }) {
  return financesOf(world, account);
}

function validateOrder({ world, account, body }) {
  const invalid = () => new Refusal(422, 'Requête de validation invalide.', 'validation_error');
  const selvaneId = integer(body, 'selvane_id', 1, Number.MAX_SAFE_INTEGER, invalid);
  const deliveryId = integer(body, 'delivery_id', 1, Number.MAX_SAFE_INTEGER, invalid);
  const minutes = integer(
    body,
    'preparation_minutes',
    1,
    MAX_PREPARATION_MINUTES,
    () => new Refusal(422, 'Temps de préparation invalide.', 'invalid_preparation_time'),
  );
  const order = ordersOf(world, account).find((candidate) => candidate.id === deliveryId);
  if (!order) throw new Refusal(404, 'Commande introuvable.', 'order_not_found');
  if (order.food_selvane_id !== selvaneId) {
    throw new Refusal(422, 'Cette commande n’appartient pas à cet établissement.', 'establishment_mismatch');
  }
  if (!isPendingValidation(order)) {
    throw new Refusal(409, 'Cette commande n’est plus en attente de validation.', 'order_not_pending');
  }
  Object.assign(order, { food_order_status: 'preparing', status: 'in_progress', preparation_minutes: minutes });
  return { order };
}

function updateProfile({ account, body }) {
  const invalid = () => new Refusal(422, 'Profil invalide.', 'validation_error');
  const name = text(body, 'name', invalid).trim();
  const email = text(body, 'email', invalid).trim();
  const zone = text(body, 'zone', invalid).trim();
  if ([...name].length < 2) throw new Refusal(422, 'Saisissez votre nom.', 'invalid_name');
  if (email !== '' && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) {
    throw new Refusal(422, 'Saisissez une adresse e-mail valide.', 'invalid_email');
  }
  if ([...zone].length > MAX_ZONE_LENGTH) throw new Refusal(422, 'La zone est trop longue.', 'invalid_zone');
  account.profile = { ...account.profile, name, email, zone };
  return { user: account.profile };
}

function requireDeviceId(body) {
  const value = body.device_id;
  if (typeof value !== 'string' || value.trim() === '') {
    throw new Refusal(422, 'Identifiant d’appareil manquant.', 'validation_error');
  }
}

function text(body, key, refusal) {
  if (typeof body[key] !== 'string') throw refusal();
  return body[key];
}

function integer(body, key, min, max, refusal) {
  const value = body[key];
  if (!Number.isInteger(value) || value < min || value > max) throw refusal();
  return value;
}
