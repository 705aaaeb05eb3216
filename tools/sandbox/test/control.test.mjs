import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { CREDENTIALS, call, control, signIn, signInBody, startSandbox } from '../test-support/helpers.mjs';

let server;
let owner;

before(async () => {
  server = await startSandbox();
});
after(() => server.close());
beforeEach(async () => {
  assert.equal((await control(server.url, 'POST', 'reset')).status, 200);
  owner = await signIn(server.url, 'owner');
});

const dashboard = async () => (await call(server.url, 'selvane_portal_dashboard', { token: owner })).body.data;
const waitingIds = async () =>
  (await dashboard()).recent_orders
    .filter((order) => order.food_order_status === 'pending_validation')
    .map((order) => order.id);

describe('reset and new orders', () => {
  test('reset sets how many orders wait for validation and restores the data', async () => {
    await call(server.url, 'user_update_profile', { body: { name: 'Quelqu’un', email: '', zone: '' }, token: owner });
    for (const pending of [0, 1, 2, 3]) {
      const { status, body } = await control(server.url, 'POST', 'reset', { pending });
      assert.equal(status, 200);
      assert.equal(body.orders.pending_validation, pending);
      assert.equal((await waitingIds()).length, pending, 'the session survives the reset');
    }
    assert.equal((await dashboard()).profile.name, 'Fatou Diop');
    for (const pending of [-1, 11, '2']) {
      assert.equal((await control(server.url, 'POST', 'reset', { pending })).status, 400, String(pending));
    }
  });

  test('the default reset gives the same orders every time', async () => {
    const first = (
      await call(server.url, 'selvane_portal_orders', {
        body: { status: 'all', query: '', page: 1, size: 100 },
        token: owner,
      })
    ).body.data;
    await control(server.url, 'POST', 'reset', {});
    const second = (
      await call(server.url, 'selvane_portal_orders', {
        body: { status: 'all', query: '', page: 1, size: 100 },
        token: owner,
      })
    ).body.data;
    const stable = (page) => page.orders.map(({ created_at, ...order }) => order);
    assert.deepEqual(stable(second), stable(first));
    assert.equal(first.total_count, 150);
  });

  test('a new order waits for validation at the first open establishment, or the one asked for', async () => {
    const { status, body } = await control(server.url, 'POST', 'orders');
    assert.equal(status, 200);
    assert.equal(body.reference, `#QN-${body.delivery_id}`);
    assert.equal(body.food_selvane_id, 41);
    assert.deepEqual(
      [body.order.id, body.order.food_order_status, body.order.status],
      [body.delivery_id, 'pending_validation', 'pending'],
    );
    const [newest] = (await dashboard()).recent_orders;
    assert.deepEqual(newest, body.order);

    assert.equal(
      (await control(server.url, 'POST', 'orders', { food_selvane_id: 63 })).body.order.selvane_name,
      'Supérette Keur Yaay',
    );
    assert.equal((await control(server.url, 'POST', 'orders', { food_selvane_id: 57 })).status, 409, 'paused');
    assert.equal((await control(server.url, 'POST', 'orders', { food_selvane_id: 99 })).status, 404);
    assert.equal((await control(server.url, 'POST', 'orders', { food_selvane_id: '41' })).status, 400);

    const behind = (await control(server.url, 'POST', 'orders', { behind_recent: true })).body.order;
    const recent = (await dashboard()).recent_orders;
    assert.equal(recent.length, 8);
    assert.ok(!recent.some((order) => order.id === behind.id), 'left out of the recent orders');
    assert.ok(recent.every((order) => order.created_at > behind.created_at));
    assert.equal((await control(server.url, 'POST', 'orders', { behind_recent: 1 })).status, 400);
  });
});

describe('faults', () => {
  test('the next replies are replaced, for any operation or for one', async () => {
    await control(server.url, 'POST', 'faults', { next: { count: 2, status: 503 } });
    await control(server.url, 'POST', 'faults', {
      next: {
        operation: 'selvane_portal_finances',
        status: 401,
        body: { success: false, message: 'Session expirée.', reason: 'expired' },
      },
    });
    const statuses = [];
    for (const operation of [
      'selvane_portal_finances',
      'selvane_portal_dashboard',
      'selvane_portal_dashboard',
      'selvane_portal_finances',
    ]) {
      const reply = await call(server.url, operation, { token: owner });
      statuses.push(reply.status);
      if (reply.status === 503) assert.equal(reply.body.reason, 'injected_fault');
      if (reply.status === 401)
        assert.deepEqual(reply.body, { success: false, message: 'Session expirée.', reason: 'expired' });
    }
    assert.deepEqual(statuses, [503, 503, 200, 401], 'queued faults are used in order');
  });

  test('non-JSON bodies are sent exactly as given', async () => {
    const cases = [
      {
        fault: { raw: '<html><body>Bad gateway</body></html>', status: 502, content_type: 'text/html' },
        text: '<html><body>Bad gateway</body></html>',
        type: 'text/html',
      },
      { fault: { raw: '[]', status: 200, content_type: 'application/json' }, text: '[]', type: 'application/json' },
      {
        fault: { raw_base64: Buffer.from([0x7b, 0x22, 0xc3, 0x28, 0x22, 0x7d]).toString('base64'), status: 200 },
        bytes: [0x7b, 0x22, 0xc3, 0x28, 0x22, 0x7d],
        type: 'text/plain; charset=utf-8',
      },
    ];
    for (const { fault, text, bytes, type } of cases) {
      await control(server.url, 'POST', 'faults', { next: fault });
      const response = await fetch(`${server.url}/index.php?e=selvane_portal_dashboard`, {
        method: 'POST',
        body: '{}',
        headers: { authorization: `Bearer ${owner}` },
      });
      assert.equal(response.status, fault.status);
      assert.equal(response.headers.get('content-type'), type);
      const received = Buffer.from(await response.arrayBuffer());
      assert.deepEqual(received, text === undefined ? Buffer.from(bytes) : Buffer.from(text, 'utf8'));
    }
  });

  test('a replaced reply does not run the operation', async () => {
    const [waiting] = (await dashboard()).recent_orders;
    await control(server.url, 'POST', 'faults', { next: { operation: 'client_validate_food_order', status: 500 } });
    const body = { selvane_id: waiting.food_selvane_id, delivery_id: waiting.id, preparation_minutes: 30 };
    assert.equal((await call(server.url, 'client_validate_food_order', { body, token: owner })).status, 500);
    assert.equal((await dashboard()).recent_orders[0].food_order_status, 'pending_validation');
    assert.equal((await call(server.url, 'client_validate_food_order', { body, token: owner })).status, 200);
  });

  test('a closed connection gives no reply at all', async () => {
    await control(server.url, 'POST', 'faults', { next: { close: true } });
    await assert.rejects(call(server.url, 'selvane_portal_dashboard', { token: owner }));
    assert.equal((await call(server.url, 'selvane_portal_dashboard', { token: owner })).status, 200);
  });

  test('a fault given for a while replaces every matching reply until it runs out', async () => {
    const { body } = await control(server.url, 'POST', 'faults', {
      next: { operation: 'selvane_portal_dashboard', for_ms: 400, status: 502, raw: 'Bad gateway' },
    });
    assert.equal(body.faults.next[0].status, 502);
    assert.ok(body.faults.next[0].remaining_ms > 0 && body.faults.next[0].remaining_ms <= 400);
    for (let i = 0; i < 3; i++) {
      assert.equal((await call(server.url, 'selvane_portal_dashboard', { token: owner })).status, 502);
    }
    assert.equal((await call(server.url, 'selvane_portal_finances', { token: owner })).status, 200, 'other operations');
    await new Promise((resolve) => setTimeout(resolve, 450));
    assert.equal((await call(server.url, 'selvane_portal_dashboard', { token: owner })).status, 200);
    assert.deepEqual((await control(server.url, 'GET', 'state')).body.faults.next, []);
  });

  test('a stalled reply sends its head and part of its body, then nothing', async () => {
    await control(server.url, 'POST', 'faults', { next: { operation: 'client_validate_food_order', stall: true } });
    const controller = new AbortController();
    const response = await fetch(`${server.url}/index.php?e=client_validate_food_order`, {
      method: 'POST',
      body: '{}',
      headers: { authorization: `Bearer ${owner}` },
      signal: controller.signal,
    });
    assert.equal(response.status, 500);
    const reader = response.body.getReader();
    const { value } = await reader.read();
    assert.ok(value.length > 0 && value.length < Number(response.headers.get('content-length')));
    const more = reader.read();
    const silence = await Promise.race([more.then(() => 'data'), new Promise((r) => setTimeout(() => r('silence'), 300))]);
    assert.equal(silence, 'silence');
    controller.abort();
    await assert.rejects(more);
    assert.equal((await call(server.url, 'selvane_portal_dashboard', { token: owner })).status, 200);
  });

  test('a fixed latency delays every backend reply until cleared', async () => {
    const timed = async () => {
      const start = performance.now();
      await call(server.url, 'selvane_portal_establishments', { token: owner });
      return performance.now() - start;
    };
    const { body } = await control(server.url, 'POST', 'faults', { latency_ms: 300 });
    assert.equal(body.faults.latency_ms, 300);
    assert.ok((await timed()) >= 290);
    await control(server.url, 'DELETE', 'faults');
    assert.ok((await timed()) < 200);
  });

  test('malformed fault requests are refused and change nothing', async () => {
    const cases = [
      { latency_ms: -1 },
      { latency_ms: '100' },
      { refuse_realtime: 'yes' },
      { flap_realtime_ms: -1 },
      { flap_realtime_ms: 0.5 },
      { strict_in_progress: 1 },
      { next: { count: 0 } },
      { next: { status: 99 } },
      { next: { raw: 'a', body: {} } },
      { next: [{ status: 500 }, 'oops'] },
      { next: { for_ms: 0 } },
      { next: { for_ms: 100, count: 2 } },
      { next: { stall: 'yes' } },
      { next: { stall: true, close: true } },
    ];
    for (const fault of cases) {
      const { status, body } = await control(server.url, 'POST', 'faults', fault);
      assert.equal(status, 400, JSON.stringify(fault));
      assert.equal(typeof body.error, 'string');
    }
    const { body } = await control(server.url, 'GET', 'state');
    assert.deepEqual(body.faults, {
      latency_ms: 0,
      refuse_realtime: false,
      flap_realtime_ms: 0,
      strict_in_progress: false,
      next: [],
    });
  });

  test('the strict "in_progress" leaves out the orders waiting for validation, until cleared', async () => {
    const inProgress = async () =>
      (
        await call(server.url, 'selvane_portal_orders', {
          body: { status: 'in_progress', query: '', page: 1, size: 100 },
          token: owner,
        })
      ).body.data.orders;
    const waiting = await waitingIds();
    assert.equal(waiting.length, 2);
    assert.deepEqual(
      (await inProgress()).filter((order) => waiting.includes(order.id)).map((order) => order.id),
      waiting,
    );

    const { body } = await control(server.url, 'POST', 'faults', { strict_in_progress: true });
    assert.equal(body.faults.strict_in_progress, true);
    const strict = await inProgress();
    assert.ok(strict.length > 0);
    assert.ok(strict.every((order) => order.food_order_status === 'preparing'), 'only orders being prepared');
    assert.deepEqual(await waitingIds(), waiting, 'the dashboard still shows them waiting');

    await control(server.url, 'DELETE', 'faults');
    assert.equal((await inProgress()).filter((order) => waiting.includes(order.id)).length, 2);
  });
});

describe('request log', () => {
  test('keeps operations and raw bodies in order, without tokens or passwords', async () => {
    const manager = await signIn(server.url, 'manager');
    const [waiting] = (await dashboard()).recent_orders;
    const bodyText = `{"selvane_id":${waiting.food_selvane_id},"delivery_id":${waiting.id},"preparation_minutes":45}`;
    await call(server.url, 'client_validate_food_order', { bodyText, token: owner });

    const { body } = await control(server.url, 'GET', 'requests');
    assert.deepEqual(
      body.requests.map((entry) => entry.operation),
      [
        'auth_password_login',
        'auth_password_login',
        'auth_switch_role',
        'selvane_portal_dashboard',
        'client_validate_food_order',
      ],
    );
    const validation = body.requests.at(-1);
    assert.equal(validation.body, bodyText);
    assert.equal(validation.method, 'POST');
    assert.equal(validation.headers.authorization, 'Bearer [redacted]');
    assert.equal(validation.headers['user-agent'], 'SelvaneDesktop/1.0');
    assert.equal(JSON.parse(body.requests[0].body).password, '[redacted]');
    assert.deepEqual(Object.keys(JSON.parse(body.requests[0].body)), Object.keys(signInBody('owner')));

    const logged = JSON.stringify(body);
    for (const secret of [owner, manager, CREDENTIALS.owner.password, CREDENTIALS.manager.password]) {
      assert.ok(!logged.includes(secret), 'no secret in the log');
    }
    const filtered = await control(server.url, 'GET', 'requests?operation=client_validate_food_order');
    assert.deepEqual(filtered.body.requests, [validation]);
    await control(server.url, 'DELETE', 'requests');
    assert.deepEqual((await control(server.url, 'GET', 'requests')).body.requests, []);
  });
});

describe('requests from elsewhere', () => {
  // A web page may post a plain form to any address without asking; only JSON may change the sandbox.
  test('a control request that is not JSON is refused and changes nothing', async () => {
    const before = (await control(server.url, 'GET', 'state')).body.orders.total;
    const forms = [
      { 'content-type': 'text/plain' },
      { 'content-type': 'application/x-www-form-urlencoded' },
      { 'content-type': 'multipart/form-data; boundary=x' },
      {},
    ];
    for (const headers of forms) {
      for (const path of ['orders', 'reset', 'faults', 'sessions/expire']) {
        const response = await fetch(`${server.url}/sandbox/${path}`, { method: 'POST', headers, body: '{}' });
        assert.equal(response.status, 415, `${path} ${JSON.stringify(headers)}`);
        assert.match((await response.json()).error, /must be JSON/);
      }
    }
    assert.equal((await control(server.url, 'GET', 'state')).body.orders.total, before);
    const state = await fetch(`${server.url}/sandbox/state`);
    assert.equal(state.status, 200, 'reading needs no content type');
    const json = await fetch(`${server.url}/sandbox/orders`, {
      method: 'POST',
      headers: { 'content-type': 'Application/JSON; charset=utf-8' },
    });
    assert.equal(json.status, 200);
  });

  test('the library refuses a host other than loopback unless asked for', async () => {
    const { createSandbox } = await import('../sandbox.mjs');
    await assert.rejects(createSandbox({ host: '0.0.0.0' }).listen(), /allow-remote/);
  });
});
