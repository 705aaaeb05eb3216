import assert from 'node:assert/strict';
import { test } from 'node:test';
import { generateDemoData } from '../data.mjs';
import { CREDENTIALS } from '../test-support/helpers.mjs';

const NOW = Date.parse('2025-03-07T09:05:00Z');
const DAY = 24 * 3600 * 1000;

test('the same moment gives the same world, with believable dates', () => {
  const world = generateDemoData({ credentials: CREDENTIALS, now: NOW });
  const again = generateDemoData({ credentials: CREDENTIALS, now: NOW });
  for (const key of ['orders', 'movements', 'cashouts']) assert.deepEqual(again[key], world[key], key);

  const times = world.orders.map((order) => Date.parse(order.created_at));
  assert.ok(
    times.every((time) => time <= NOW && time > NOW - 42 * DAY),
    'over the past six weeks',
  );
  assert.deepEqual(
    world.orders.map((order) => order.id),
    [...world.orders.map((order) => order.id)].sort(),
    'ids follow creation',
  );
  const paused = world.establishments.find((establishment) => !establishment.is_active);
  const pausedOrders = world.orders.filter((order) => order.food_selvane_id === paused.id);
  assert.ok(pausedOrders.length > 0);
  assert.ok(
    pausedOrders.every((order) => Date.parse(order.created_at) < NOW - 9 * DAY),
    'nothing since the pause',
  );
  assert.ok(pausedOrders.every((order) => ['delivered', 'cancelled', 'failed', 'refunded'].includes(order.status)));
  const stamps = [...world.movements, ...world.cashouts]
    .flatMap((item) => [item.created_at, item.updated_at])
    .filter(Boolean);
  assert.ok(
    stamps.every((stamp) => Date.parse(stamp) <= NOW),
    'nothing in the future',
  );
});
