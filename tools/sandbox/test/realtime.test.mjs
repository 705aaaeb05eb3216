import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { call, connectSocket, control, nextEvent, signIn, signInBody, startSandbox } from '../test-support/helpers.mjs';

let server;
let sockets = [];

before(async () => {
  server = await startSandbox();
});
after(() => server.close());
beforeEach(() => control(server.url, 'POST', 'reset'));
afterEach(() => {
  for (const socket of sockets) socket.close();
  sockets = [];
});

async function connect(token, options) {
  const socket = await connectSocket(server.url, token, options);
  sockets.push(socket);
  return socket;
}

describe('notifications', () => {
  test('a new order is announced to the sockets of every account that sees its establishment', async () => {
    const owner = await connect(await signIn(server.url, 'owner'));
    const manager = await connect(await signIn(server.url, 'manager'));
    const staff = await connect(await signIn(server.url, 'staff'));
    const received = { owner: [], manager: [], staff: [] };
    for (const [key, socket] of Object.entries({ owner, manager, staff })) {
      socket.on('notification', (payload) => received[key].push(payload));
    }

    const atRestaurant = (await control(server.url, 'POST', 'orders')).body;
    const atShop = (await control(server.url, 'POST', 'orders', { food_selvane_id: 63 })).body;
    assert.equal(atRestaurant.notified_sockets, 3);
    assert.equal(atShop.notified_sockets, 2);

    const payload = (order) => ({
      data: {
        type: 'food_order_pending_validation',
        delivery_id: order.delivery_id,
        food_selvane_id: order.food_selvane_id,
      },
    });
    await waitFor(() => received.owner.length === 2 && received.manager.length === 2 && received.staff.length === 1);
    assert.deepEqual(received.owner, [payload(atRestaurant), payload(atShop)]);
    assert.deepEqual(received.manager, received.owner);
    assert.deepEqual(received.staff, [payload(atRestaurant)]);
  });

  test('after the connections are dropped, clients reconnect and are told again', async () => {
    const socket = await connect(await signIn(server.url, 'owner'), { reconnection: true });
    const reconnected = nextEvent(socket.io, 'reconnect');
    assert.deepEqual((await control(server.url, 'POST', 'realtime/drop')).body, { dropped: 1 });
    await reconnected;

    const notified = nextEvent(socket, 'notification');
    const order = (await control(server.url, 'POST', 'orders')).body;
    assert.equal((await notified).data.delivery_id, order.delivery_id);
  });

  test('a frozen connection hears nothing and is not closed, while a new one works', async () => {
    const token = await signIn(server.url, 'owner');
    const stale = await connect(token);
    let heard = false;
    stale.on('notification', () => (heard = true));
    stale.on('disconnect', () => (heard = true));
    assert.deepEqual((await control(server.url, 'POST', 'realtime/freeze')).body, { frozen: 1 });

    await control(server.url, 'POST', 'orders');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(heard, false);
    assert.equal(stale.connected, true);

    const fresh = await connect(token);
    const notified = nextEvent(fresh, 'notification');
    const order = (await control(server.url, 'POST', 'orders')).body;
    assert.equal((await notified).data.delivery_id, order.delivery_id);
    assert.equal(heard, false);
  });

  test('a disconnect from the server side sends clients away for good', async () => {
    const socket = await connect(await signIn(server.url, 'owner'), { reconnection: true });
    const disconnected = nextEvent(socket, 'disconnect');
    assert.deepEqual((await control(server.url, 'POST', 'realtime/disconnect')).body, { disconnected: 1 });
    assert.equal(await disconnected, 'io server disconnect');
    await new Promise((resolve) => setTimeout(resolve, 300)); // three reconnection delays
    assert.equal(socket.connected, false);
    assert.equal((await control(server.url, 'GET', 'state')).body.accounts[0].realtime_connections, 0);
  });
});

describe('handshake', () => {
  test('refusals carry a French message', async () => {
    const owner = await signIn(server.url, 'owner');
    const driverToken = (await call(server.url, 'auth_password_login', { body: signInBody('manager') })).body.data
      .token;
    const cases = [
      { name: 'unknown token', token: 'f'.repeat(48), reason: 'invalid_token' },
      { name: 'empty token', token: '', reason: 'missing_token' },
      { name: 'another app role', token: owner, appRole: 'driver', reason: 'role_not_allowed' },
      { name: 'session not switched to client', token: driverToken, reason: 'role_not_allowed' },
    ];
    for (const { name, token, appRole, reason } of cases) {
      const error = await connect(token, { appRole }).then(
        () => null,
        (refusal) => refusal,
      );
      assert.ok(error, name);
      assert.equal(error.data?.reason, reason, name);
      assert.match(error.message, /^[A-ZÀ-Ý].+\.$/u, name);
    }
  });

  test('refusal on demand, and closed connections once the sessions expire', async () => {
    const token = await signIn(server.url, 'owner');
    await control(server.url, 'POST', 'faults', { refuse_realtime: true });
    await assert.rejects(connect(token), { data: { reason: 'injected_fault' } });
    await control(server.url, 'DELETE', 'faults');

    const socket = await connect(token, { reconnection: true });
    const refused = nextEvent(socket, 'connect_error');
    assert.ok((await control(server.url, 'POST', 'sessions/expire')).body.expired >= 1);
    assert.equal((await refused).data.reason, 'invalid_token');
    assert.equal((await control(server.url, 'GET', 'state')).body.sessions, 0);
  });
});

describe('flapping', () => {
  test('every connection accepted is dropped soon after, until the fault is cleared', async () => {
    const token = await signIn(server.url, 'owner');
    const accepted = async () => (await control(server.url, 'GET', 'state')).body.realtime_connections_accepted;
    const before = await accepted();
    await control(server.url, 'POST', 'faults', { flap_realtime_ms: 100 });
    const socket = await connect(token, { reconnection: true });
    const dropped = nextEvent(socket, 'disconnect');
    const started = Date.now();
    assert.equal(await dropped, 'transport close');
    assert.ok(Date.now() - started >= 80, 'accepted first, then dropped');
    await nextEvent(socket.io, 'reconnect');
    assert.ok((await accepted()) >= before + 2);

    await control(server.url, 'DELETE', 'faults');
    await control(server.url, 'POST', 'realtime/drop');
    await nextEvent(socket.io, 'reconnect');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.ok(socket.connected, 'holds once the fault is cleared');
  });
});

async function waitFor(condition, ms = 2000) {
  const deadline = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}
