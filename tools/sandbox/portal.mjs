// What one account sees of the demo world: its establishments, their orders and the money of its wallets.
// Figures are computed on every request, so they stay consistent with the orders as they change.

import { RESERVING_CASHOUT_STATUSES } from './data.mjs';

const TERMINAL_STATUSES = new Set(['delivered', 'cancelled', 'failed', 'refunded']);
const CANCELLED_STATUSES = new Set(['cancelled', 'failed', 'refunded']);

export const ORDER_FILTERS = {
  all: () => true,
  in_progress: isInProgress,
  delivered: (order) => order.status === 'delivered',
  cancelled: (order) => CANCELLED_STATUSES.has(order.status),
};

// Another fair reading of "En cours": only the orders already being prepared, not those still waiting for
// validation.
const STRICT_ORDER_FILTERS = { ...ORDER_FILTERS, in_progress: isInPreparation };

export function isPendingValidation(order) {
  return order.food_order_status === 'pending_validation' && !TERMINAL_STATUSES.has(order.status);
}

export function isInProgress(order) {
  return (
    (order.food_order_status === 'pending_validation' || order.food_order_status === 'preparing') &&
    !TERMINAL_STATUSES.has(order.status)
  );
}

export function isInPreparation(order) {
  return order.food_order_status === 'preparing' && !TERMINAL_STATUSES.has(order.status);
}

/** The account's orders, newest first. */
export function ordersOf(world, account) {
  return world.orders
    .filter((order) => account.memberships.has(order.food_selvane_id))
    .sort((a, b) => b.created_at.localeCompare(a.created_at) || b.id - a.id);
}

export function establishmentsOf(world, account) {
  return world.establishments
    .filter((establishment) => account.memberships.has(establishment.id))
    .map((establishment) => ({
      ...establishment,
      role: account.memberships.get(establishment.id),
      order_count: world.orders.filter((order) => order.food_selvane_id === establishment.id).length,
    }));
}

/**
 * One page of the account's orders for a status key and a search text; with `strictInProgress`, "in_progress"
 * leaves out the orders waiting for validation.
 */
export function orderPage(world, account, { status, query, page, size, strictInProgress = false }) {
  const matches = matcher(query);
  const filter = (strictInProgress ? STRICT_ORDER_FILTERS : ORDER_FILTERS)[status];
  const orders = ordersOf(world, account).filter((order) => filter(order) && matches(order));
  const totalPages = Math.ceil(orders.length / size);
  return {
    orders: orders.slice((page - 1) * size, page * size),
    page,
    page_size: size,
    total_count: orders.length,
    total_pages: totalPages,
    has_more: page < totalPages,
  };
}

export function metricsOf(world, account) {
  const orders = ordersOf(world, account);
  const delivered = orders.filter(ORDER_FILTERS.delivered);
  return {
    total_orders: orders.length,
    in_progress_orders: orders.filter(isInProgress).length,
    delivered_orders: delivered.length,
    cancelled_orders: orders.filter(ORDER_FILTERS.cancelled).length,
    net_revenue: sum(delivered, (order) => order.net_amount),
  };
}

/**
 * Balances over the account's establishments: sales are the net amounts of delivered orders, paid cash-outs
 * have left the wallet, cash-outs under way are reserved, and orders in progress are still to be credited.
 */
export function financeSummaryOf(world, account, now = Date.now()) {
  if (!account.canViewFinances) {
    return {
      available_balance: 0,
      pending_balance: 0,
      reserved_balance: 0,
      total_sales: 0,
      total_cashouts: 0,
      month_revenue: 0,
      can_view_finances: false,
    };
  }
  const orders = ordersOf(world, account);
  const delivered = orders.filter(ORDER_FILTERS.delivered);
  const cashouts = cashoutsOf(world, account);
  const totalSales = sum(delivered, (order) => order.net_amount);
  const totalCashouts = sum(
    cashouts.filter((cashout) => cashout.status === 'paid'),
    (cashout) => cashout.amount,
  );
  const reserved = sum(
    cashouts.filter((cashout) => RESERVING_CASHOUT_STATUSES.has(cashout.status)),
    (cashout) => cashout.amount,
  );
  const monthStart = new Date(now).toISOString().slice(0, 7);
  return {
    available_balance: totalSales - totalCashouts - reserved,
    pending_balance: sum(orders.filter(isInProgress), (order) => order.net_amount),
    reserved_balance: reserved,
    total_sales: totalSales,
    total_cashouts: totalCashouts,
    month_revenue: sum(
      delivered.filter((order) => order.created_at.startsWith(monthStart)),
      (order) => order.net_amount,
    ),
    can_view_finances: true,
  };
}

export function financesOf(world, account, now = Date.now()) {
  const summary = financeSummaryOf(world, account, now);
  if (!account.canViewFinances) return { ...summary, movements: [], cashouts: [] };
  return {
    ...summary,
    movements: world.movements.filter((movement) => account.memberships.has(movement.food_selvane_id)),
    cashouts: cashoutsOf(world, account),
  };
}

function cashoutsOf(world, account) {
  return world.cashouts.filter((cashout) => account.memberships.has(cashout.food_selvane_id));
}

// A search text matches the reference (#QN-18240, QN-18240 or 18240), the customer's name or phone number,
// or the establishment's name; case and accents do not matter, nor spaces inside a phone number.
function matcher(query) {
  const text = fold(query.trim());
  if (text === '') return () => true;
  const digits = /^[+\d\s]+$/.test(text) ? text.replace(/\D/g, '') : '';
  return (order) =>
    `#qn-${order.id}`.includes(text) ||
    fold(order.customer_name).includes(text) ||
    fold(order.selvane_name).includes(text) ||
    (digits !== '' && order.customer_phone.replace(/\D/g, '').includes(digits));
}

function fold(text) {
  return text
    .normalize('NFD')
    .replace(/\p{Diacritic}/gu, '')
    .toLowerCase();
}

function sum(items, amount) {
  return items.reduce((total, item) => total + amount(item), 0);
}
