// The control endpoints under /sandbox/, for people and tests: new orders on demand, faults, reset, the request
// log and a summary of the state. They answer plain JSON (not the backend's envelope); errors are
// {"error": text} with a 4xx status. A request that changes something must say it is JSON: a web page's
// plain form post (which a browser sends cross-site without asking) is refused.

import { Refusal, readBody, sendJson } from './http.mjs';
import { isPendingValidation } from './portal.mjs';

const ROUTES = {
  'GET /sandbox/state': state,
  'POST /sandbox/orders': createOrder,
  'POST /sandbox/reset': reset,
  'POST /sandbox/faults': setFaults,
  'DELETE /sandbox/faults': clearFaults,
  'POST /sandbox/realtime/drop': dropRealtime,
  'POST /sandbox/realtime/disconnect': disconnectRealtime,
  'POST /sandbox/realtime/freeze': freezeRealtime,
  'POST /sandbox/sessions/expire': expireSessions,
  'GET /sandbox/requests': requests,
  'DELETE /sandbox/requests': clearRequests,
};

export async function handleControl(request, response, url, sandbox) {
  const route = ROUTES[`${request.method} ${url.pathname.replace(/\/+$/, '')}`];
  if (!route) {
    sendJson(response, 404, { error: 'unknown control endpoint', endpoints: Object.keys(ROUTES) });
    return;
  }
  if (!['GET', 'HEAD'].includes(request.method) && !isJsonRequest(request)) {
    request.resume();
    sendJson(response, 415, { error: 'control requests must be JSON (content-type: application/json)' });
    return;
  }
  try {
    const body = await jsonBody(request);
    sendJson(response, 200, route(sandbox, body, url.searchParams));
  } catch (error) {
    if (!(error instanceof Refusal)) throw error;
    sendJson(response, error.status, { error: error.message });
  }
}

function isJsonRequest(request) {
  const mediaType = (request.headers['content-type'] ?? '').split(';')[0].trim().toLowerCase();
  return mediaType === 'application/json';
}

// An empty body counts as {}.
async function jsonBody(request) {
  const text = (await readBody(request)).toString('utf8');
  if (text.trim() === '') return {};
  let body;
  try {
    body = JSON.parse(text);
  } catch {
    throw new Refusal(400, 'the body is not JSON', 'invalid_json');
  }
  if (body === null || typeof body !== 'object' || Array.isArray(body)) {
    throw new Refusal(400, 'the body must be a JSON object', 'invalid_json');
  }
  return body;
}

function state({ store, sessions, faults, realtime }) {
  const signedIn = sessions.signedInAccountIds();
  const connections = realtime.connectionsByAccount();
  return {
    accounts: store.world.accounts.map((account) => ({
      id: account.id,
      name: account.profile.name,
      phone: account.phone,
      sign_in_role: account.signInRole,
      can_view_finances: account.canViewFinances,
      establishment_ids: [...account.memberships.keys()],
      signed_in: signedIn.has(account.id),
      realtime_connections: connections.get(account.id) ?? 0,
    })),
    sessions: sessions.count(),
    realtime_connections_accepted: realtime.acceptedConnections,
    orders: {
      total: store.world.orders.length,
      pending_validation: store.world.orders.filter(isPendingValidation).length,
    },
    faults: faults.describe(),
  };
}

function createOrder(sandbox, body) {
  const { food_selvane_id: establishmentId, behind_recent: behindRecent = false } = body;
  if (establishmentId !== undefined && !Number.isInteger(establishmentId)) {
    throw new Refusal(400, '"food_selvane_id" must be an establishment id', 'invalid_order');
  }
  if (typeof behindRecent !== 'boolean') {
    throw new Refusal(400, '"behind_recent" must be true or false', 'invalid_order');
  }
  const { order, notified } = sandbox.createOrder(establishmentId, { behindRecent });
  return {
    delivery_id: order.id,
    food_selvane_id: order.food_selvane_id,
    reference: `#QN-${order.id}`,
    notified_sockets: notified,
    order,
  };
}

function reset(sandbox, body) {
  sandbox.reset(body.pending);
  return state(sandbox);
}

function setFaults({ faults }, body) {
  faults.configure(body);
  return { faults: faults.describe() };
}

function clearFaults({ faults }) {
  faults.clear();
  return { faults: faults.describe() };
}

function dropRealtime({ realtime }) {
  return { dropped: realtime.dropAll() };
}

function freezeRealtime({ realtime }) {
  return { frozen: realtime.freezeAll() };
}

function disconnectRealtime({ realtime }) {
  return { disconnected: realtime.disconnectAll() };
}

function expireSessions(sandbox) {
  return { expired: sandbox.expireSessions() };
}

function requests({ requestLog }, _body, query) {
  const operation = query.get('operation');
  const entries = requestLog.entries();
  return { requests: operation === null ? entries : entries.filter((entry) => entry.operation === operation) };
}

function clearRequests({ requestLog }) {
  requestLog.clear();
  return { requests: [] };
}
