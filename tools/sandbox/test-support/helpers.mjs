// Shared by the contract tests in test/ (kept outside it, since the test runner runs every file there): an
// in-process sandbox on a free port, and a client that talks to it the way the portal does.

import { io } from 'socket.io-client';
import { demoCredentials } from '../credentials.mjs';
import { createSandbox } from '../sandbox.mjs';

export const CREDENTIALS = demoCredentials({});
export const DEVICE_ID = 'selvane-desktop-windows-test-host';

/** Starts a sandbox with the demo defaults; the caller closes it with `close()`. */
export async function startSandbox(options = {}) {
  const sandbox = createSandbox({ port: 0, env: {}, ...options });
  const { url } = await sandbox.listen();
  return { sandbox, url, close: () => sandbox.close() };
}

/** One backend call as the portal makes it; `bodyText` sends exact text instead of `body`. */
export async function call(url, operation, { body = {}, bodyText, token } = {}) {
  const headers = {
    'content-type': 'application/json; charset=utf-8',
    accept: 'application/json',
    'user-agent': 'SelvaneDesktop/1.0',
    'X-Device-ID': DEVICE_ID,
  };
  if (token) headers.authorization = `Bearer ${token}`;
  const response = await fetch(`${url}/index.php?e=${encodeURIComponent(operation)}`, {
    method: 'POST',
    headers,
    body: bodyText ?? JSON.stringify(body),
  });
  const text = await response.text();
  let json;
  try {
    json = JSON.parse(text);
  } catch {
    json = undefined;
  }
  return { status: response.status, contentType: response.headers.get('content-type'), text, body: json };
}

export function signInBody(key, password = CREDENTIALS[key].password) {
  return {
    phone: CREDENTIALS[key].phone,
    password,
    device_id: DEVICE_ID,
    device: { platform: 'windows', model: 'Selvane Desktop', app_version: '1.0.0' },
  };
}

/** Signs in like the portal, switching to the "client" role when needed; gives the bearer token. */
export async function signIn(url, key) {
  const { body } = await call(url, 'auth_password_login', { body: signInBody(key) });
  if (body.data.role === 'client') return body.data.token;
  const switched = await call(url, 'auth_switch_role', {
    body: { role: 'client', device_id: DEVICE_ID },
    token: body.data.token,
  });
  return switched.body.data.token;
}

/** A control endpoint call; gives the status and the parsed reply. */
export async function control(url, method, path, body) {
  const response = await fetch(`${url}/sandbox/${path}`, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: await response.json() };
}

/**
 * A socket.io client as the portal configures it. Resolves with the connected socket, or rejects with the
 * connect_error when `reconnection` is off and the server refuses the handshake.
 */
export function connectSocket(url, token, { appRole = 'client', reconnection = false } = {}) {
  const socket = io(url, {
    transports: ['websocket'],
    forceNew: true,
    reconnection,
    reconnectionDelay: 50,
    reconnectionDelayMax: 100,
    auth: { token, app_role: appRole },
    extraHeaders: { Authorization: `Bearer ${token}`, 'X-Authorization': `Bearer ${token}` },
  });
  return new Promise((resolve, reject) => {
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', (error) => {
      if (reconnection) return;
      socket.close();
      reject(error);
    });
  });
}

/** The next `event` of `emitter`, or a failure after `ms` milliseconds. */
export function nextEvent(emitter, event, ms = 3000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      emitter.off(event, listener);
      reject(new Error(`no ${event} within ${ms} ms`));
    }, ms);
    const listener = (value) => {
      clearTimeout(timer);
      resolve(value);
    };
    emitter.once(event, listener);
  });
}
