// The demo world: accounts, establishments, orders, wallet movements and cash-outs of three Dakar businesses.
// Everything comes from a fixed seed, with dates relative to `now`, so every run shows the same story.

import { createRandom } from './random.mjs';

export const DEFAULT_PENDING = 2;
export const MAX_PENDING = 10;

const SEED = 221;
const FIRST_ORDER_ID = 18240;
const PAST_ORDERS = 148; // with the default pending orders, 150 in all
const PENDING_ESTABLISHMENT = 41; // every account sees it, so every account has the same orders to validate
const HISTORY_DAYS = 42;
const COMMISSION = 0.1;
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

const ESTABLISHMENTS = [
  {
    id: 41,
    name: 'Chez Fatou',
    kind: 'Restaurant',
    cuisine: 'Cuisine sénégalaise',
    address: '12 rue Carnot, Dakar Plateau',
    is_active: true,
  },
  {
    id: 57,
    name: 'Dibiterie Le Baobab',
    kind: 'Restaurant',
    cuisine: 'Grillades',
    address: 'Route de Ngor, Almadies',
    is_active: false,
  },
  {
    id: 63,
    name: 'Supérette Keur Yaay',
    kind: 'Boutique',
    cuisine: '',
    address: 'Unité 15, Parcelles Assainies',
    is_active: true,
  },
];

// The dibiterie was paused this many days ago, so it has no orders since.
const PAUSED_SINCE_DAYS = 9;

const ACCOUNTS = [
  {
    key: 'owner',
    id: 3107,
    name: 'Fatou Diop',
    email: 'fatou.diop@chezfatou.sn',
    zone: 'Dakar Plateau',
    signInRole: 'client',
    canViewFinances: true,
    memberships: { 41: 'owner', 57: 'owner', 63: 'owner' },
  },
  {
    // Signs in with the courier role of the same platform account and must switch to "client".
    key: 'manager',
    id: 3108,
    name: 'Moussa Ndiaye',
    email: 'moussa.ndiaye@keuryaay.sn',
    zone: 'Parcelles Assainies',
    signInRole: 'driver',
    canViewFinances: true,
    memberships: { 41: 'manager', 63: 'manager' },
  },
  {
    key: 'staff',
    id: 3109,
    name: 'Awa Sarr',
    email: '',
    zone: 'Dakar Plateau',
    signInRole: 'client',
    canViewFinances: false,
    memberships: { 41: 'staff' },
  },
];

const CUSTOMER_NAMES = [
  'Aminata Sow',
  'Cheikh Fall',
  'Ousmane Diallo',
  'Mariama Ba',
  'Ibrahima Ndiaye',
  'Khady Faye',
  'Moussa Sarr',
  'Awa Gueye',
  'Abdoulaye Mbaye',
  'Ndèye Seck',
  'Fatou Cissé',
  'Mamadou Kane',
  'Babacar Thiam',
  'Coumba Diouf',
  'Pape Diagne',
  'Rokhaya Ndour',
  'Serigne Mboup',
  'Adama Touré',
  'Astou Dieng',
  'Modou Lô',
  'Aïda Niang',
  'El Hadji Wade',
  'Binta Camara',
  'Souleymane Sy',
  'Yacine Diop',
  'Omar Sané',
  'Dieynaba Badji',
  'Lamine Gaye',
  'Sokhna Kébé',
  'Alioune Sène',
];

const MOBILE_PREFIXES = ['70', '75', '76', '77', '78'];

// Terminal outcomes of past orders, with their relative frequency.
const PAST_OUTCOMES = { delivered: 78, cancelled: 10, failed: 6, refunded: 6 };

const PAYMENT_METHODS = { wave: 45, orange_money: 35, cash: 20 };

// Fourteen cash-outs: every status, both channels.
const CASHOUT_PLAN = [
  { status: 'paid', establishment: 41, daysAgo: 38 },
  { status: 'paid', establishment: 63, daysAgo: 33 },
  { status: 'paid', establishment: 57, daysAgo: 30 },
  { status: 'rejected', establishment: 41, daysAgo: 26 },
  { status: 'paid', establishment: 41, daysAgo: 24 },
  { status: 'paid', establishment: 57, daysAgo: 19 },
  { status: 'failed', establishment: 63, daysAgo: 16 },
  { status: 'paid', establishment: 41, daysAgo: 12 },
  { status: 'paid', establishment: 63, daysAgo: 8 },
  { status: 'review_required', establishment: 57, daysAgo: 3 },
  { status: 'processing', establishment: 41, daysAgo: 2 },
  { status: 'processing', establishment: 63, daysAgo: 1 },
  { status: 'pending', establishment: 41, daysAgo: 0 },
  { status: 'pending', establishment: 63, daysAgo: 0 },
];
const FIRST_CASHOUT_ID = 501;
const FIRST_MOVEMENT_ID = 9001;
const CREDIT_MOVEMENTS = 16;

// How a cash-out shows in the wallet's movements.
const MOVEMENT_STATUS_OF_CASHOUT = {
  pending: 'pending',
  processing: 'pending',
  review_required: 'pending',
  paid: 'confirmed',
  failed: 'failed',
  rejected: 'rejected',
};
export const RESERVING_CASHOUT_STATUSES = new Set(['pending', 'processing', 'review_required']);

/** Builds a fresh demo world with `pending` orders waiting for validation. */
export function generateDemoData({ credentials, now = Date.now(), pending = DEFAULT_PENDING }) {
  const random = createRandom(SEED);
  const accounts = ACCOUNTS.map((account) => ({
    key: account.key,
    id: account.id,
    phone: credentials[account.key].phone,
    password: credentials[account.key].password,
    signInRole: account.signInRole,
    canViewFinances: account.canViewFinances,
    memberships: new Map(Object.entries(account.memberships).map(([id, role]) => [Number(id), role])),
    profile: {
      id: account.id,
      name: account.name,
      phone: credentials[account.key].phone,
      email: account.email,
      zone: account.zone,
      avatar_url: '',
    },
  }));
  const establishments = ESTABLISHMENTS.map((establishment) => ({ ...establishment }));
  const customers = CUSTOMER_NAMES.map((name) => ({ name, phone: mobileNumber(random) }));
  const world = { accounts, establishments, customers, random, orders: [], nextOrderId: FIRST_ORDER_ID };

  world.orders = pastOrders(world, now);
  for (let i = pending; i > 0; i--) {
    createPendingOrder(world, { establishmentId: PENDING_ESTABLISHMENT, createdAt: now - i * 4 * MINUTE });
  }
  world.cashouts = cashouts(world, now);
  world.movements = movements(world, now);
  return world;
}

/** Adds a new order waiting for validation to the world and returns it. */
export function createPendingOrder(world, { establishmentId, createdAt = Date.now() }) {
  const establishment = world.establishments.find((candidate) => candidate.id === establishmentId);
  const order = newOrder(world, establishment, createdAt, 'waiting');
  order.id = world.nextOrderId++;
  world.orders.push(order);
  return order;
}

function pastOrders(world, now) {
  const { random } = world;
  const orders = [];
  // A few orders are in the kitchen right now.
  for (const establishmentId of [41, 41, 63, 41]) {
    const establishment = establishmentById(world, establishmentId);
    orders.push(newOrder(world, establishment, now - random.int(8, 80) * MINUTE, 'preparing'));
  }
  while (orders.length < PAST_ORDERS) {
    const establishment = establishmentById(world, Number(random.weighted({ 41: 5, 57: 2, 63: 3 })));
    const latest = establishment.is_active ? now - 3 * HOUR : now - PAUSED_SINCE_DAYS * DAY;
    const day = startOfDay(now - random.int(0, HISTORY_DAYS - 1) * DAY);
    const createdAt = day + random.int(10, 22) * HOUR + random.int(0, 59) * MINUTE;
    if (createdAt > latest) continue;
    orders.push(newOrder(world, establishment, createdAt, random.weighted(PAST_OUTCOMES)));
  }
  orders.sort((a, b) => a.created_at.localeCompare(b.created_at));
  for (const order of orders) order.id = world.nextOrderId++;
  return orders;
}

// The wire form of an order; `stage` is "waiting", "preparing" or a terminal delivery status. The id is set by
// the caller once the orders are in creation order.
function newOrder(world, establishment, createdAt, stage) {
  const { random } = world;
  const customer = random.pick(world.customers);
  const amount = establishment.kind === 'Boutique' ? random.int(30, 600) * 50 : mealAmount(random);
  const paymentMethod = random.weighted(PAYMENT_METHODS);
  const prepaid = paymentMethod !== 'cash';
  const stages = {
    waiting: ['pending_validation', 'pending', prepaid ? 'paid' : 'pending'],
    preparing: ['preparing', 'in_progress', prepaid ? 'paid' : 'pending'],
    delivered: ['delivered', 'delivered', 'paid'],
    cancelled: ['cancelled', 'cancelled', prepaid ? 'refunded' : 'cancelled'],
    failed: ['ready', 'failed', prepaid ? 'refunded' : 'failed'],
    refunded: ['delivered', 'refunded', 'refunded'],
  };
  const [foodOrderStatus, status, paymentStatus] = stages[stage];
  return {
    id: 0,
    food_selvane_id: establishment.id,
    selvane_name: establishment.name,
    food_order_status: foodOrderStatus,
    status,
    payment_status: paymentStatus,
    payment_method: paymentMethod,
    food_order_amount: amount,
    net_amount: Math.round(amount * (1 - COMMISSION)),
    customer_name: customer.name,
    customer_phone: customer.phone,
    created_at: isoTime(createdAt),
    preparation_minutes: stage === 'waiting' || stage === 'cancelled' ? null : random.pick([15, 20, 30, 45]),
  };
}

function cashouts(world, now) {
  const { random } = world;
  const sales = new Map(world.establishments.map((establishment) => [establishment.id, 0]));
  for (const order of world.orders) {
    if (order.status === 'delivered')
      sales.set(order.food_selvane_id, sales.get(order.food_selvane_id) + order.net_amount);
  }
  // Share 80 % of each establishment's sales between the cash-outs that took money from its wallet, so that
  // its available balance stays positive.
  const shares = CASHOUT_PLAN.map(() => 0.6 + random.next() * 0.8);
  const shareTotals = new Map();
  CASHOUT_PLAN.forEach((plan, index) => {
    if (!takesMoney(plan.status)) return;
    shareTotals.set(plan.establishment, (shareTotals.get(plan.establishment) ?? 0) + shares[index]);
  });
  return CASHOUT_PLAN.map((plan, index) => {
    const establishment = establishmentById(world, plan.establishment);
    const author =
      plan.establishment === 63 && index % 2 === 1 ? accountByKey(world, 'manager') : accountByKey(world, 'owner');
    const portion = takesMoney(plan.status) ? (0.8 * shares[index]) / shareTotals.get(plan.establishment) : 0.1;
    const createdAt = Math.min(startOfDay(now - plan.daysAgo * DAY) + random.int(9, 18) * HOUR, now - 20 * MINUTE);
    return {
      id: FIRST_CASHOUT_ID + index,
      food_selvane_id: establishment.id,
      selvane_name: establishment.name,
      amount: Math.max(5000, Math.floor((sales.get(plan.establishment) * portion) / 500) * 500),
      method: index % 3 === 1 ? 'orange_money' : 'wave',
      phone: author.profile.phone,
      status: plan.status,
      created_at: isoTime(createdAt),
      author_name: author.profile.name,
      author_phone: author.profile.phone,
      updated_at: plan.status === 'pending' ? null : isoTime(Math.min(createdAt + random.int(1, 20) * HOUR, now)),
    };
  }).reverse();
}

// The latest wallet movements: a debit per cash-out and a credit per recently delivered order.
function movements(world, now) {
  const debits = world.cashouts.map((cashout) => {
    const status = MOVEMENT_STATUS_OF_CASHOUT[cashout.status];
    const released = status === 'failed' || status === 'rejected';
    return {
      food_selvane_id: cashout.food_selvane_id,
      selvane_name: cashout.selvane_name,
      label: `Retrait ${cashout.method === 'wave' ? 'Wave' : 'Orange Money'}`,
      amount: -cashout.amount,
      status,
      created_at: cashout.created_at,
      author_name: cashout.author_name,
      author_phone: cashout.author_phone,
      available_delta: released ? 0 : -cashout.amount,
      reserved_delta: status === 'pending' ? cashout.amount : 0,
    };
  });
  const credits = world.orders
    .filter((order) => order.status === 'delivered')
    .slice(-CREDIT_MOVEMENTS)
    .map((order) => ({
      food_selvane_id: order.food_selvane_id,
      selvane_name: order.selvane_name,
      label: `Commande #QN-${order.id} livrée`,
      amount: order.net_amount,
      status: 'confirmed',
      created_at: isoTime(Math.min(Date.parse(order.created_at) + 50 * MINUTE, now)),
      author_name: 'Quenordis',
      author_phone: '',
      available_delta: order.net_amount,
      reserved_delta: 0,
    }));
  const all = [...debits, ...credits].sort((a, b) => a.created_at.localeCompare(b.created_at));
  return all.map((movement, index) => ({ id: FIRST_MOVEMENT_ID + index, ...movement })).reverse();
}

function takesMoney(cashoutStatus) {
  return cashoutStatus === 'paid' || RESERVING_CASHOUT_STATUSES.has(cashoutStatus);
}

function mealAmount(random) {
  let amount = 0;
  for (let dishes = random.int(1, 4); dishes > 0; dishes--)
    amount += random.pick([2500, 3000, 3500, 4000, 4500, 5000, 6000]);
  return amount;
}

function mobileNumber(random) {
  const pair = () => String(random.int(0, 99)).padStart(2, '0');
  return `+221 ${random.pick(MOBILE_PREFIXES)} ${String(random.int(100, 999))} ${pair()} ${pair()}`;
}

function establishmentById(world, id) {
  return world.establishments.find((establishment) => establishment.id === id);
}

function accountByKey(world, key) {
  return world.accounts.find((account) => account.key === key);
}

// Dakar keeps UTC all year, so a UTC day is the merchant's day.
function startOfDay(time) {
  return time - (time % DAY);
}

function isoTime(time) {
  return new Date(time).toISOString().replace(/\.\d{3}Z$/, 'Z');
}
