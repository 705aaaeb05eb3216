// The realtime server: socket.io on the backend's own port, authenticated with the sessions' bearer tokens,
// announcing new orders to the sockets of every account that sees the order's establishment.

import { Server } from 'socket.io';

export function attachRealtime(httpServer, { store, sessions, faults }) {
  const io = new Server(httpServer, { serveClient: false });

  io.use((socket, next) => {
    const refuse = (message, reason) => {
      const error = new Error(message);
      error.data = { reason };
      next(error);
    };
    if (faults.refuseRealtime) return refuse('Connexion temps réel refusée par le serveur.', 'injected_fault');
    const { token, app_role: appRole } = socket.handshake.auth ?? {};
    if (typeof token !== 'string' || token === '') return refuse('Jeton de session manquant.', 'missing_token');
    const session = sessions.find(token);
    if (!session) return refuse('Votre session a expiré. Veuillez vous reconnecter.', 'invalid_token');
    if (appRole !== 'client' || session.role !== 'client') {
      return refuse('Ce compte n’a pas accès aux notifications partenaire.', 'role_not_allowed');
    }
    socket.data.token = token;
    socket.data.accountId = session.accountId;
    next();
  });

  const sockets = () => [...io.of('/').sockets.values()];
  // Closing the transport without a disconnect packet: a client told to disconnect would not come back.
  const loseConnection = (socket) => socket.conn.close();
  let accepted = 0;

  io.on('connection', (socket) => {
    accepted += 1;
    // A server, or a proxy before it, that lets every connection go soon after accepting it.
    if (faults.flapRealtimeMs > 0) setTimeout(() => loseConnection(socket), faults.flapRealtimeMs);
  });
  // The TCP connections frozen as dead network paths, each with the way to really close it at the end.
  const frozen = new Map();
  // What either side sends is lost and nothing is ever closed, so neither side hears of it: only a deadline
  // of its own (or a new connection it decides on) gets a client out.
  const freeze = (socket) => {
    const tcp = socket.request.socket; // the upgraded connection under the WebSocket
    if (frozen.has(tcp)) return;
    frozen.set(tcp, tcp.destroy.bind(tcp));
    tcp.pause(); // what the client sends stays unread
    tcp.write = (_data, encoding, callback) => {
      const written = typeof encoding === 'function' ? encoding : callback;
      if (written) process.nextTick(written);
      return true;
    };
    tcp.end = () => tcp;
    tcp.destroy = () => tcp;
  };

  return {
    /** Announces a new order waiting for validation; gives the number of sockets told. */
    announceOrder(order) {
      const accountIds = new Set(
        store.world.accounts
          .filter((account) => account.memberships.has(order.food_selvane_id))
          .map((account) => account.id),
      );
      const targets = sockets().filter((socket) => accountIds.has(socket.data.accountId));
      const payload = {
        data: { type: 'food_order_pending_validation', delivery_id: order.id, food_selvane_id: order.food_selvane_id },
      };
      for (const socket of targets) socket.emit('notification', payload);
      return targets.length;
    },

    /** Closes every connection as a network loss would, so clients try to reconnect by themselves. */
    dropAll() {
      const all = sockets();
      for (const socket of all) loseConnection(socket);
      return all.length;
    },

    /** Freezes every connection as a dead network path (a sleep, a change of network): nothing more gets through
     * either way and nothing is closed. New connections work as usual. */
    freezeAll() {
      const all = sockets();
      for (const socket of all) freeze(socket);
      return all.length;
    },

    /** Really closes the frozen connections: the server forgets them, and a client still on one hears of it. */
    closeFrozen() {
      for (const destroy of frozen.values()) destroy();
      frozen.clear();
    },

    /** Sends every client away with a Socket.IO disconnect packet: a client does not come back by itself. */
    disconnectAll() {
      const all = sockets();
      for (const socket of all) socket.disconnect(true);
      return all.length;
    },

    /** Closes the connections whose session has ended; their reconnection attempts are then refused. */
    dropRevoked() {
      for (const socket of sockets()) if (!sessions.find(socket.data.token)) loseConnection(socket);
    },

    /** Connections accepted since the start. */
    get acceptedConnections() {
      return accepted;
    },

    /** Number of live connections of each account id. */
    connectionsByAccount() {
      const counts = new Map();
      for (const socket of sockets()) counts.set(socket.data.accountId, (counts.get(socket.data.accountId) ?? 0) + 1);
      return counts;
    },

    close() {
      this.closeFrozen();
      return io.close();
    },
  };
}
