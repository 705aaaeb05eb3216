// One sandbox: the HTTP server with the backend endpoint, the control endpoints and the realtime server, over
// one demo world. Tests create it in-process; server.mjs runs it from the command line.

import { readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { handleBackend } from './backend.mjs';
import { handleControl } from './control.mjs';
import { demoCredentials } from './credentials.mjs';
import { DEFAULT_PENDING, MAX_PENDING, createPendingOrder, generateDemoData } from './data.mjs';
import { createFaults } from './faults.mjs';
import { Refusal, failure, sendJson } from './http.mjs';
import { RECENT_ORDERS } from './operations.mjs';
import { attachRealtime } from './realtime.mjs';
import { createRequestLog } from './request-log.mjs';
import { createSessions } from './sessions.mjs';

/**
 * Options: host and port to listen on (port 0 picks a free one), latencyMs (initial fixed latency), pending
 * (orders waiting for validation at start and after a reset without a count), strictInProgress (the "in_progress"
 * filter leaves out the orders waiting for validation, also after a reset), newOrderEverySeconds (0 for
 * never), logFile (JSON-lines request log), stateFile (where the sessions and the orders are kept, so that a
 * sandbox started again on the same file carries on where the last one stopped, like a real backend after a
 * restart), env (where the demo credentials come from) and allowRemote (listen on a host other than this
 * machine's loopback; refused without it: the demo accounts and the control endpoints are open to anyone).
 */
export function createSandbox({
  host = '127.0.0.1',
  allowRemote = false,
  port = 0,
  latencyMs = 0,
  strictInProgress = false,
  pending = DEFAULT_PENDING,
  newOrderEverySeconds = 0,
  logFile,
  stateFile,
  env = process.env,
} = {}) {
  const credentials = demoCredentials(env);
  const store = { world: generateDemoData({ credentials, pending }) };
  const sessions = createSessions();
  if (stateFile) restoreState(stateFile, store.world, sessions);
  const faults = createFaults({ latencyMs, strictInProgress });
  const requestLog = createRequestLog({ file: logFile });
  const shutdown = new AbortController();
  let newOrderTimer = null;

  const httpServer = createServer((request, response) => {
    route(request, response).catch((error) => {
      console.error('sandbox: request failed:', error);
      if (!response.headersSent)
        sendJson(response, 500, failure('Erreur interne du serveur de test.', 'sandbox_error'));
    });
  });
  const realtime = attachRealtime(httpServer, { store, sessions, faults });

  const sandbox = {
    store,
    sessions,
    faults,
    requestLog,
    realtime,
    credentials,

    /** Fresh demo data with `pendingCount` orders waiting; clears the faults (frozen realtime connections are
     * closed) and the request log, keeps sessions. */
    reset(pendingCount = pending) {
      if (!Number.isInteger(pendingCount) || pendingCount < 0 || pendingCount > MAX_PENDING) {
        throw new Refusal(400, `"pending" must be a whole number from 0 to ${MAX_PENDING}`, 'invalid_reset');
      }
      store.world = generateDemoData({ credentials, pending: pendingCount });
      faults.clear();
      realtime.closeFrozen();
      requestLog.clear();
    },

    /**
     * A new order waiting for validation, announced to the realtime sockets of the accounts that see it. With
     * `behindRecent`, it is dated just before the newest orders, so that a dashboard's recent orders leave it
     * out (for an account that sees every establishment).
     */
    createOrder(
      establishmentId = store.world.establishments.find((establishment) => establishment.is_active).id,
      { behindRecent = false } = {},
    ) {
      const establishment = store.world.establishments.find((candidate) => candidate.id === establishmentId);
      if (!establishment) throw new Refusal(404, `no establishment ${establishmentId}`, 'unknown_establishment');
      if (!establishment.is_active)
        throw new Refusal(409, `establishment ${establishmentId} is paused`, 'paused_establishment');
      const createdAt = behindRecent ? justBeforeRecentOrders(store.world) : Date.now();
      const order = createPendingOrder(store.world, { establishmentId, createdAt });
      return { order, notified: realtime.announceOrder(order) };
    },

    /** Ends every session, as if the tokens had expired, and closes their realtime connections. */
    expireSessions() {
      const count = sessions.revokeAll();
      realtime.dropRevoked();
      return count;
    },

    /** Starts listening; gives the base URL of the backend and the realtime server. */
    listen() {
      return new Promise((resolve, reject) => {
        if (!allowRemote && !isLoopbackHost(host)) {
          reject(new Error(`${host} is not this machine's loopback; listening there needs --allow-remote`));
          return;
        }
        httpServer.once('error', reject);
        httpServer.listen(port, host, () => {
          httpServer.off('error', reject);
          if (newOrderEverySeconds > 0)
            newOrderTimer = setInterval(createOrdersForSignedIn, newOrderEverySeconds * 1000);
          const { port: actualPort } = httpServer.address();
          const hostInUrl = host.includes(':') ? `[${host}]` : host;
          resolve({ url: `http://${hostInUrl}:${actualPort}`, port: actualPort });
        });
      });
    },

    async close() {
      clearInterval(newOrderTimer);
      shutdown.abort();
      const realtimeClosed = realtime.close();
      const httpClosed = new Promise((resolve) => httpServer.close(resolve));
      httpServer.closeAllConnections();
      await Promise.all([realtimeClosed, httpClosed]);
    },
  };

  // Written before every reply leaves, so a killed sandbox loses nothing it has answered.
  function persist() {
    if (stateFile) saveState(stateFile, store.world, sessions);
  }

  async function route(request, response) {
    const end = response.end.bind(response);
    response.end = (...args) => {
      persist();
      return end(...args);
    };
    const url = new URL(request.url, 'http://sandbox');
    if (url.pathname === '/index.php') {
      await handleBackend(request, response, url, { store, sessions, faults, requestLog, signal: shutdown.signal });
    } else if (url.pathname === '/sandbox' || url.pathname.startsWith('/sandbox/')) {
      await handleControl(request, response, url, sandbox);
    } else {
      sendJson(response, 404, failure('Adresse inconnue.', 'not_found'));
    }
  }

  // Every signed-in account gets an order, in turn at each of its open establishments.
  let round = 0;
  function createOrdersForSignedIn() {
    round += 1;
    for (const accountId of sessions.signedInAccountIds()) {
      const account = store.world.accounts.find((candidate) => candidate.id === accountId);
      const open = store.world.establishments.filter(
        (establishment) => establishment.is_active && account.memberships.has(establishment.id),
      );
      if (open.length > 0) sandbox.createOrder(open[round % open.length].id);
    }
    persist();
  }

  return sandbox;
}

function justBeforeRecentOrders(world) {
  const newest = world.orders.map((order) => Date.parse(order.created_at)).sort((a, b) => b - a);
  return (newest[RECENT_ORDERS - 1] ?? Date.now()) - 1000;
}

function restoreState(file, world, sessions) {
  let text;
  try {
    text = readFileSync(file, 'utf8');
  } catch (error) {
    if (error.code === 'ENOENT') return; // the first start on this file
    throw error;
  }
  const state = JSON.parse(text);
  world.orders = state.orders;
  world.nextOrderId = state.next_order_id;
  sessions.restore(state.sessions);
}

/** 127.0.0.0/8, ::1 or "localhost": reachable from this machine only. */
export function isLoopbackHost(host) {
  const bare = host.replace(/^\[(.*)\]$/, '$1').toLowerCase();
  return bare === 'localhost' || bare === '::1' || /^127(\.\d{1,3}){3}$/.test(bare);
}

function saveState(file, world, sessions) {
  const state = { orders: world.orders, next_order_id: world.nextOrderId, sessions: sessions.list() };
  // Tokens are in it: readable by the owner only, whatever the umask or an older file said.
  rmSync(`${file}.tmp`, { force: true });
  writeFileSync(`${file}.tmp`, JSON.stringify(state), { mode: 0o600 });
  renameSync(`${file}.tmp`, file);
}
