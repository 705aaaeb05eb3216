import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { CREDENTIALS, DEVICE_ID, call, signIn, signInBody, startSandbox } from '../test-support/helpers.mjs';

const ENVELOPE_KEYS = ['success', 'data', 'message', 'reason'];
const PROFILE_KEYS = ['id', 'name', 'phone', 'email', 'zone', 'avatar_url'];
const ORDER_KEYS = [
  'id',
  'food_selvane_id',
  'selvane_name',
  'food_order_status',
  'status',
  'payment_status',
  'payment_method',
  'food_order_amount',
  'net_amount',
  'customer_name',
  'customer_phone',
  'created_at',
];
const ESTABLISHMENT_KEYS = ['name', 'kind', 'cuisine', 'address', 'is_active', 'role', 'order_count'];
const SUMMARY_KEYS = [
  'available_balance',
  'pending_balance',
  'reserved_balance',
  'total_sales',
  'total_cashouts',
  'month_revenue',
];
const TERMINAL = new Set(['delivered', 'cancelled', 'failed', 'refunded']);
const ISO_UTC = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z$/;

let server;
let owner;

before(async () => {
  server = await startSandbox();
});
after(() => server.close());
beforeEach(async () => {
  server.sandbox.reset();
  owner = await signIn(server.url, 'owner');
});

function assertSuccess(reply) {
  assert.equal(reply.status, 200, reply.text);
  assert.deepEqual(Object.keys(reply.body), ENVELOPE_KEYS);
  assert.equal(reply.body.success, true);
  return reply.body.data;
}

function assertRefusal(reply, status, reason) {
  assert.equal(reply.status, status, reply.text);
  assert.deepEqual(Object.keys(reply.body), ENVELOPE_KEYS);
  assert.equal(reply.body.success, false);
  assert.equal(reply.body.data, null);
  assert.equal(reply.body.reason, reason);
  assert.match(reply.body.message, /^[A-ZÀ-Ý].+\.$/u, 'a French sentence for the user');
}

function assertKeys(object, keys) {
  for (const key of keys) assert.ok(Object.hasOwn(object, key), `member ${key} in ${JSON.stringify(object)}`);
}

function assertOrder(order) {
  assertKeys(order, ORDER_KEYS);
  assert.ok(Number.isInteger(order.id) && Number.isInteger(order.food_selvane_id));
  assert.equal(typeof order.food_order_amount, 'number');
  assert.ok(order.net_amount < order.food_order_amount);
  assert.match(order.customer_phone, /^\+221 7[05678] \d{3} \d{2} \d{2}$/);
  assert.match(order.created_at, ISO_UTC);
}

async function orders(token, body) {
  return assertSuccess(
    await call(server.url, 'selvane_portal_orders', {
      body: { status: 'all', query: '', page: 1, size: 10, ...body },
      token,
    }),
  );
}

describe('sign-in', () => {
  test('each account signs in; only the manager must switch to the client role', async () => {
    const cases = [
      { key: 'owner', role: 'client' },
      { key: 'manager', role: 'driver' },
      { key: 'staff', role: 'client' },
    ];
    for (const { key, role } of cases) {
      const data = assertSuccess(await call(server.url, 'auth_password_login', { body: signInBody(key) }));
      assert.equal(data.role, role, key);
      assert.match(data.token, /^[0-9a-f]{48}$/);
      assertKeys(data.profile, PROFILE_KEYS);
      assert.equal(data.profile.phone, CREDENTIALS[key].phone);
    }
  });

  test('the role switch gives a client token and ends the first one', async () => {
    const first = assertSuccess(await call(server.url, 'auth_password_login', { body: signInBody('manager') }));
    assertRefusal(await call(server.url, 'selvane_portal_dashboard', { token: first.token }), 403, 'role_not_allowed');

    const switched = assertSuccess(
      await call(server.url, 'auth_switch_role', {
        body: { role: 'client', device_id: DEVICE_ID },
        token: first.token,
      }),
    );
    assert.equal(switched.role, 'client');
    assert.notEqual(switched.token, first.token);
    assert.equal(switched.profile.name, 'Moussa Ndiaye');
    assertSuccess(await call(server.url, 'selvane_portal_dashboard', { token: switched.token }));
    assertRefusal(await call(server.url, 'selvane_portal_dashboard', { token: first.token }), 401, 'invalid_token');
  });

  test('the phone number may be written with or without the country code and spaces', async () => {
    for (const phone of ['+221 77 100 00 01', '221771000001', '77 100 00 01', '771000001']) {
      const body = { ...signInBody('owner'), phone };
      assert.equal(assertSuccess(await call(server.url, 'auth_password_login', { body })).profile.id, 3107, phone);
    }
  });

  test('refusals', async () => {
    const cases = [
      {
        name: 'wrong password',
        body: signInBody('owner', 'thieboudienne '),
        status: 401,
        reason: 'invalid_credentials',
      },
      {
        name: 'unknown phone',
        body: { ...signInBody('owner'), phone: '+221 70 999 99 99' },
        status: 401,
        reason: 'invalid_credentials',
      },
      {
        name: 'no password',
        body: { ...signInBody('owner'), password: undefined },
        status: 422,
        reason: 'validation_error',
      },
      {
        name: 'no device id',
        body: { ...signInBody('owner'), device_id: '' },
        status: 422,
        reason: 'validation_error',
      },
    ];
    for (const { name, body, status, reason } of cases) {
      const reply = await call(server.url, 'auth_password_login', { body });
      assertRefusal(reply, status, reason);
      if (reason === 'invalid_credentials')
        assert.equal(reply.body.message, 'Numéro de téléphone ou mot de passe incorrect.', name);
    }
    const switchWithoutToken = await call(server.url, 'auth_switch_role', {
      body: { role: 'client', device_id: DEVICE_ID },
    });
    assertRefusal(switchWithoutToken, 401, 'missing_token');
  });
});

describe('bearer token', () => {
  test('a missing, unknown or expired token gets 401 with an envelope', async () => {
    assertRefusal(await call(server.url, 'selvane_portal_dashboard'), 401, 'missing_token');
    assertRefusal(await call(server.url, 'selvane_portal_dashboard', { token: 'f'.repeat(48) }), 401, 'invalid_token');
    server.sandbox.expireSessions();
    assertRefusal(await call(server.url, 'selvane_portal_orders', { token: owner }), 401, 'invalid_token');
  });

  test('unknown operations and unreadable bodies are refused', async () => {
    assertRefusal(await call(server.url, 'selvane_portal_menu', { token: owner }), 404, 'unknown_operation');
    assertRefusal(
      await call(server.url, 'selvane_portal_dashboard', { token: owner, bodyText: '{"a":' }),
      400,
      'invalid_json',
    );
    assertRefusal(
      await call(server.url, 'selvane_portal_dashboard', { token: owner, bodyText: '[]' }),
      400,
      'invalid_json',
    );
  });
});

describe('dashboard', () => {
  test('profile, metrics and the 8 most recent orders agree with the order list', async () => {
    const data = assertSuccess(await call(server.url, 'selvane_portal_dashboard', { token: owner }));
    assert.deepEqual(Object.keys(data), ['profile', 'metrics', 'finances', 'establishments', 'recent_orders']);
    assertKeys(data.profile, PROFILE_KEYS);
    assert.equal(data.profile.name, 'Fatou Diop');

    const count = async (status) => (await orders(owner, { status })).total_count;
    assert.deepEqual(data.metrics, {
      total_orders: await count('all'),
      in_progress_orders: await count('in_progress'),
      delivered_orders: await count('delivered'),
      cancelled_orders: await count('cancelled'),
      net_revenue: data.finances.total_sales,
    });
    assert.ok(data.metrics.total_orders >= 140 && data.metrics.total_orders <= 160);

    assert.equal(data.recent_orders.length, 8);
    data.recent_orders.forEach(assertOrder);
    assert.deepEqual(data.recent_orders, (await orders(owner, { size: 8 })).orders);
    const pending = data.recent_orders.filter((order) => order.food_order_status === 'pending_validation');
    assert.deepEqual(pending, data.recent_orders.slice(0, 2), 'the two orders waiting come first');
    assert.ok(pending.every((order) => order.status === 'pending'));
  });

  test('the staff account sees one establishment and no money', async () => {
    const staff = await signIn(server.url, 'staff');
    const data = assertSuccess(await call(server.url, 'selvane_portal_dashboard', { token: staff }));
    assert.deepEqual(
      data.establishments.map((establishment) => [establishment.name, establishment.role]),
      [['Chez Fatou', 'staff']],
    );
    assert.ok(data.recent_orders.every((order) => order.food_selvane_id === 41));
    assert.equal(data.finances.can_view_finances, false);
    for (const key of SUMMARY_KEYS) assert.equal(data.finances[key], 0, key);
  });
});

describe('orders', () => {
  test('the status keys split every order into in progress, delivered and cancelled', async () => {
    const all = await orders(owner, { size: 100, page: 1 });
    const rest = await orders(owner, { size: 100, page: 2 });
    const everything = [...all.orders, ...rest.orders];
    assert.equal(everything.length, all.total_count);
    const kinds = {
      in_progress: (order) =>
        ['pending_validation', 'preparing'].includes(order.food_order_status) && !TERMINAL.has(order.status),
      delivered: (order) => order.status === 'delivered',
      cancelled: (order) => ['cancelled', 'failed', 'refunded'].includes(order.status),
    };
    let total = 0;
    for (const [status, belongs] of Object.entries(kinds)) {
      const page = await orders(owner, { status, size: 100 });
      assert.ok(page.orders.every(belongs), status);
      assert.equal(page.total_count, everything.filter(belongs).length, status);
      total += page.total_count;
    }
    assert.equal(total, all.total_count);
    const statuses = new Set(everything.map((order) => `${order.food_order_status}/${order.status}`));
    for (const expected of [
      'pending_validation/pending',
      'preparing/in_progress',
      'delivered/delivered',
      'cancelled/cancelled',
      'ready/failed',
      'delivered/refunded',
    ]) {
      assert.ok(statuses.has(expected), expected);
    }
  });

  test('paging counts pages and stops past the last one', async () => {
    const first = await orders(owner, { size: 20 });
    assert.equal(first.page, 1);
    assert.equal(first.page_size, 20);
    assert.equal(first.total_pages, Math.ceil(first.total_count / 20));
    assert.equal(first.has_more, true);
    const last = await orders(owner, { size: 20, page: first.total_pages });
    assert.equal(last.orders.length, first.total_count - 20 * (first.total_pages - 1));
    assert.equal(last.has_more, false);
    const beyond = await orders(owner, { size: 20, page: first.total_pages + 1 });
    assert.deepEqual([beyond.orders, beyond.total_count], [[], first.total_count]);
    const second = await orders(owner, { size: 20, page: 2 });
    assert.ok(second.orders[0].created_at <= first.orders[19].created_at, 'newest first across pages');
  });

  test('the query matches reference, customer name or phone, and establishment', async () => {
    const {
      orders: [sample],
    } = await orders(owner, { status: 'delivered', size: 1 });
    const phoneTail = sample.customer_phone.slice(-5); // "45 67": spaces inside a number do not matter
    const cases = [
      { query: `#QN-${sample.id}`, matches: (order) => order.id === sample.id },
      { query: `qn-${sample.id}`, matches: (order) => order.id === sample.id },
      { query: sample.customer_name.toUpperCase(), matches: (order) => order.customer_name === sample.customer_name },
      { query: 'ndeye seck', matches: (order) => order.customer_name === 'Ndèye Seck' },
      {
        query: phoneTail,
        matches: (order) => order.customer_phone.replace(/\D/g, '').includes(phoneTail.replace(/\D/g, '')),
      },
      { query: 'keur yaay', matches: (order) => order.selvane_name === 'Supérette Keur Yaay' },
    ];
    for (const { query, matches } of cases) {
      const page = await orders(owner, { query, size: 100 });
      assert.ok(page.total_count > 0, query);
      assert.ok(page.orders.every(matches), query);
    }
    const byReference = await orders(owner, { query: `#QN-${sample.id}` });
    assert.deepEqual(byReference.orders, [sample]);
    const none = await orders(owner, { query: 'pizzeria napoli' });
    assert.deepEqual([none.orders, none.total_count, none.total_pages, none.has_more], [[], 0, 0, false]);
  });

  test('malformed requests are refused', async () => {
    const cases = [
      [{ status: 'open' }, 'invalid_status'],
      [{ query: null }, 'invalid_query'],
      [{ page: 0 }, 'invalid_page'],
      [{ page: '1' }, 'invalid_page'],
      [{ size: 0 }, 'invalid_page_size'],
      [{ size: 101 }, 'invalid_page_size'],
    ];
    for (const [body, reason] of cases) {
      const reply = await call(server.url, 'selvane_portal_orders', {
        body: { status: 'all', query: '', page: 1, size: 10, ...body },
        token: owner,
      });
      assertRefusal(reply, 422, reason);
    }
  });
});

describe('establishments', () => {
  test('each account sees its establishments with its role and their order counts', async () => {
    const data = assertSuccess(await call(server.url, 'selvane_portal_establishments', { token: owner }));
    assert.deepEqual(Object.keys(data), ['establishments']);
    data.establishments.forEach((establishment) => assertKeys(establishment, ESTABLISHMENT_KEYS));
    assert.deepEqual(
      data.establishments.map(({ name, kind, is_active, role }) => [name, kind, is_active, role]),
      [
        ['Chez Fatou', 'Restaurant', true, 'owner'],
        ['Dibiterie Le Baobab', 'Restaurant', false, 'owner'],
        ['Supérette Keur Yaay', 'Boutique', true, 'owner'],
      ],
    );
    const total = (await orders(owner, {})).total_count;
    assert.equal(
      data.establishments.reduce((sum, establishment) => sum + establishment.order_count, 0),
      total,
    );

    const manager = await signIn(server.url, 'manager');
    const managed = assertSuccess(await call(server.url, 'selvane_portal_establishments', { token: manager }));
    assert.deepEqual(
      managed.establishments.map(({ id, role }) => [id, role]),
      [
        [41, 'manager'],
        [63, 'manager'],
      ],
    );
  });
});

describe('finances', () => {
  test('balances agree with the orders, movements and cash-outs', async () => {
    const data = assertSuccess(await call(server.url, 'selvane_portal_finances', { token: owner }));
    assertKeys(data, [...SUMMARY_KEYS, 'can_view_finances', 'movements', 'cashouts']);
    assert.equal(data.can_view_finances, true);
    assert.equal(data.movements.length, 30);
    assert.equal(data.cashouts.length, 14);

    const sum = (items) => items.reduce((total, item) => total + item.amount, 0);
    const paid = data.cashouts.filter((cashout) => cashout.status === 'paid');
    const underWay = data.cashouts.filter((cashout) =>
      ['pending', 'processing', 'review_required'].includes(cashout.status),
    );
    assert.equal(data.total_cashouts, sum(paid));
    assert.equal(data.reserved_balance, sum(underWay));
    assert.equal(data.available_balance, data.total_sales - data.total_cashouts - data.reserved_balance);
    assert.ok(data.available_balance > 0);
    assert.ok(data.month_revenue <= data.total_sales);
    const dashboard = assertSuccess(await call(server.url, 'selvane_portal_dashboard', { token: owner }));
    assert.equal(data.total_sales, dashboard.metrics.net_revenue);
    const { movements, cashouts, ...summary } = data;
    assert.deepEqual(summary, dashboard.finances);

    assert.deepEqual(new Set(data.cashouts.map((cashout) => cashout.method)), new Set(['wave', 'orange_money']));
    assert.deepEqual(
      new Set(data.cashouts.map((cashout) => cashout.status)),
      new Set(['pending', 'processing', 'review_required', 'paid', 'failed', 'rejected']),
    );
    for (const cashout of cashouts) {
      assertKeys(cashout, [
        'id',
        'selvane_name',
        'amount',
        'method',
        'phone',
        'status',
        'created_at',
        'author_name',
        'author_phone',
        'updated_at',
      ]);
      assert.equal(cashout.updated_at === null, cashout.status === 'pending');
    }
    for (const movement of movements) {
      assertKeys(movement, [
        'id',
        'selvane_name',
        'label',
        'amount',
        'status',
        'created_at',
        'author_name',
        'author_phone',
        'available_delta',
        'reserved_delta',
      ]);
      assert.match(movement.created_at, ISO_UTC);
    }
    assert.ok(movements.some((movement) => movement.amount > 0) && movements.some((movement) => movement.amount < 0));
    const dates = movements.map((movement) => movement.created_at);
    assert.deepEqual(dates, [...dates].sort().reverse(), 'newest first');
  });

  test('an account without the finance permission gets no amounts', async () => {
    const staff = await signIn(server.url, 'staff');
    const data = assertSuccess(await call(server.url, 'selvane_portal_finances', { token: staff }));
    assert.equal(data.can_view_finances, false);
    assert.deepEqual([data.movements, data.cashouts, data.available_balance], [[], [], 0]);
  });
});

describe('order validation', () => {
  const validate = (token, order, minutes = 45) =>
    call(server.url, 'client_validate_food_order', {
      body: { selvane_id: order.food_selvane_id, delivery_id: order.id, preparation_minutes: minutes },
      token,
    });

  test('an order waiting for validation moves to preparing, once', async () => {
    const [waiting] = (await orders(owner, { status: 'in_progress' })).orders;
    assert.equal(waiting.food_order_status, 'pending_validation');
    assertSuccess(await validate(owner, waiting));

    const [after] = (await orders(owner, { query: `#QN-${waiting.id}` })).orders;
    assert.deepEqual(
      [after.food_order_status, after.status, after.preparation_minutes],
      ['preparing', 'in_progress', 45],
    );
    const again = await validate(owner, waiting);
    assertRefusal(again, 409, 'order_not_pending');
    assert.equal(again.body.message, 'Cette commande n’est plus en attente de validation.');
  });

  test('refusals', async () => {
    const [waiting] = (await orders(owner, { status: 'in_progress' })).orders;
    const [delivered] = (await orders(owner, { status: 'delivered' })).orders;
    const staff = await signIn(server.url, 'staff');
    const [atShop] = (await orders(owner, { query: 'keur yaay' })).orders;
    const cases = [
      [validate(owner, delivered), 409, 'order_not_pending'],
      [validate(owner, { ...waiting, id: 1 }), 404, 'order_not_found'],
      [validate(staff, atShop), 404, 'order_not_found'],
      [validate(owner, { ...waiting, food_selvane_id: 63 }), 422, 'establishment_mismatch'],
      [validate(owner, waiting, 0), 422, 'invalid_preparation_time'],
    ];
    for (const [reply, status, reason] of cases) assertRefusal(await reply, status, reason);
    assert.equal(
      (await orders(owner, { query: `#QN-${waiting.id}` })).orders[0].food_order_status,
      'pending_validation',
    );
  });
});

describe('profile update', () => {
  const update = (body) =>
    call(server.url, 'user_update_profile', {
      body: { name: 'Fatou Diop', email: '', zone: '', ...body },
      token: owner,
    });

  test('saves trimmed values that the dashboard then shows', async () => {
    const data = assertSuccess(
      await update({ name: '  Fatou Diop Ba ', email: ' fatou@chezfatou.sn', zone: 'Mermoz ' }),
    );
    assert.deepEqual(data.user, {
      id: 3107,
      name: 'Fatou Diop Ba',
      phone: CREDENTIALS.owner.phone,
      email: 'fatou@chezfatou.sn',
      zone: 'Mermoz',
      avatar_url: '',
    });
    const dashboard = assertSuccess(await call(server.url, 'selvane_portal_dashboard', { token: owner }));
    assert.deepEqual(dashboard.profile, data.user);
  });

  test('refuses invalid values with the field message', async () => {
    const cases = [
      [{ name: ' F ' }, 'invalid_name', 'Saisissez votre nom.'],
      [{ email: 'fatou.chezfatou.sn' }, 'invalid_email', 'Saisissez une adresse e-mail valide.'],
      [{ zone: 'x'.repeat(81) }, 'invalid_zone', 'La zone est trop longue.'],
      [{ zone: null }, 'validation_error', 'Profil invalide.'],
    ];
    for (const [body, reason, message] of cases) {
      const reply = await update(body);
      assertRefusal(reply, 422, reason);
      assert.equal(reply.body.message, message);
    }
  });
});
