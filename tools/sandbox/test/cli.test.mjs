import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { call, connectSocket, control, nextEvent, signInBody } from '../test-support/helpers.mjs';

const SERVER = new URL('../server.mjs', import.meta.url).pathname;

function run(args, env = {}) {
  const child = spawn(process.execPath, [SERVER, ...args], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  child.output = '';
  child.stdout.on('data', (chunk) => (child.output += chunk));
  child.stderr.on('data', (chunk) => (child.output += chunk));
  return child;
}

async function listeningUrl(child) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const match = /^listening on (http:\/\/127\.0\.0\.1:(\d+))$/m.exec(child.output);
    if (match) return match[1];
    if (child.exitCode !== null || Date.now() > deadline) throw new Error(`sandbox did not start:\n${child.output}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

test('the command line starts the sandbox, creates orders on a timer, logs requests and stops on SIGTERM', async (t) => {
  const folder = await mkdtemp(join(tmpdir(), 'sandbox-cli-'));
  t.after(() => rm(folder, { recursive: true, force: true }));
  const logFile = join(folder, 'requests.jsonl');
  const child = run(['--port', '0', '--new-order-every', '1', '--pending', '0', '--log-requests', logFile], {
    SANDBOX_OWNER_PASSWORD: 'ceebu-jen',
  });
  t.after(() => child.kill('SIGKILL'));

  const url = await listeningUrl(child);
  assert.match(child.output, /\+221 77 100 00 01 \/ ceebu-jen/);
  assert.match(child.output, /\+221 78 200 00 02 \/ yassa .*"driver"/);

  const refused = await call(url, 'auth_password_login', { body: signInBody('owner') });
  assert.equal(refused.status, 401, 'the demo default gave way to the environment');
  const { body } = await call(url, 'auth_password_login', { body: signInBody('owner', 'ceebu-jen') });
  const token = body.data.token;
  const socket = await connectSocket(url, token);
  try {
    const notification = await nextEvent(socket, 'notification', 2500);
    assert.equal(notification.data.type, 'food_order_pending_validation');
    assert.ok([41, 63].includes(notification.data.food_selvane_id), 'one of the open establishments');
  } finally {
    socket.close();
  }

  const lines = (await readFile(logFile, 'utf8')).trimEnd().split('\n');
  assert.equal(lines.length, 2);
  const entries = lines.map((line) => JSON.parse(line));
  for (const entry of entries) {
    assert.deepEqual(Object.keys(entry), ['seq', 'time', 'method', 'operation', 'headers', 'body']);
    assert.equal(entry.operation, 'auth_password_login');
  }
  assert.equal((await stat(logFile)).mode & 0o777, 0o600, 'the log is the owner\'s alone');
  const logged = lines.join('\n');
  assert.ok(!logged.includes('ceebu-jen') && !logged.includes('thieboudienne') && !logged.includes(token));

  child.kill('SIGTERM');
  const [code] = await once(child, 'close');
  assert.equal(code, 0);
});

test('a sandbox killed and started again on its state file keeps its sessions and orders', async (t) => {
  const folder = await mkdtemp(join(tmpdir(), 'sandbox-state-'));
  t.after(() => rm(folder, { recursive: true, force: true }));
  const stateFile = join(folder, 'state.json');
  const first = run(['--port', '0', '--pending', '0', '--state-file', stateFile]);
  t.after(() => first.kill('SIGKILL'));
  const url = await listeningUrl(first);
  const { body } = await call(url, 'auth_password_login', { body: signInBody('owner') });
  const token = body.data.token;
  const created = (await control(url, 'POST', 'orders')).body;
  // The tokens are in it: the owner's alone, whatever the umask.
  assert.equal((await stat(stateFile)).mode & 0o777, 0o600);

  first.kill('SIGKILL');
  await once(first, 'close');
  const port = new URL(url).port;
  const second = run(['--port', port, '--pending', '0', '--state-file', stateFile]);
  t.after(() => second.kill('SIGKILL'));
  assert.equal(await listeningUrl(second), url);

  const dashboard = await call(url, 'selvane_portal_dashboard', { token });
  assert.equal(dashboard.status, 200, 'the token still works');
  assert.deepEqual(dashboard.body.data.recent_orders[0], created.order);
  const next = (await control(url, 'POST', 'orders')).body;
  assert.equal(next.delivery_id, created.delivery_id + 1, 'ids are never given twice');
});

test('bad options stop with the usage', async () => {
  const cases = [['--port', 'eighty'], ['--pending', '11'], ['--verbose'], ['--host', '0.0.0.0'], ['--host', '::']];
  await Promise.all(
    cases.map(async (args) => {
      const child = run(args);
      const [code] = await once(child, 'close');
      assert.equal(code, 2, args.join(' '));
      assert.match(child.output, /Usage: node tools\/sandbox\/server\.mjs/);
    }),
  );
});

test('another machine may reach the sandbox only when asked for, with a warning', async (t) => {
  const child = run(['--port', '0', '--host', '0.0.0.0', '--allow-remote']);
  t.after(() => child.kill('SIGKILL'));
  const deadline = Date.now() + 5000;
  while (!/^listening on http:\/\/0\.0\.0\.0:\d+$/m.test(child.output)) {
    if (child.exitCode !== null || Date.now() > deadline) throw new Error(`sandbox did not start:\n${child.output}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  assert.match(child.output, /^warning: listening on 0\.0\.0\.0: anyone who can reach it/m);
});
