// The record of backend requests, for people (a JSON-lines file) and for tests (kept in memory). Tokens and
// passwords never reach it: bearer values and secret body members are replaced.

import { appendFileSync } from 'node:fs';

const KEPT_ENTRIES = 1000;
const REDACTED = '[redacted]';
const SECRET_HEADERS = new Set(['authorization', 'x-authorization']);
const SECRET_MEMBERS = new Set(['password', 'token']);

/** `file`, when given, receives one JSON line per request. */
export function createRequestLog({ file } = {}) {
  let entries = [];
  let sequence = 0;
  return {
    record({ method, operation, headers, bodyText }) {
      const entry = {
        seq: ++sequence,
        time: new Date().toISOString(),
        method,
        operation,
        headers: redactHeaders(headers),
        body: redactBody(bodyText),
      };
      entries.push(entry);
      if (entries.length > KEPT_ENTRIES) entries = entries.slice(-KEPT_ENTRIES);
      if (file) appendFileSync(file, `${JSON.stringify(entry)}\n`, { mode: 0o600 });
    },
    entries() {
      return entries;
    },
    clear() {
      entries = [];
    },
  };
}

function redactHeaders(headers) {
  const redacted = {};
  for (const [name, value] of Object.entries(headers)) {
    redacted[name] = SECRET_HEADERS.has(name) ? redactCredential(String(value)) : value;
  }
  return redacted;
}

// "Bearer abc" becomes "Bearer [redacted]": the scheme stays visible, the credential does not.
function redactCredential(value) {
  const scheme = /^\s*(\S+)\s+\S/.exec(value);
  return scheme ? `${scheme[1]} ${REDACTED}` : REDACTED;
}

// The body is kept as the raw text, so the order and spelling of members can be checked; only a body that holds
// a secret member, at any depth, is written again with that member's value replaced. An unreadable body that may
// hold a secret is not kept at all.
function redactBody(text) {
  let body;
  try {
    body = JSON.parse(text);
  } catch {
    return /password|token/i.test(text) ? REDACTED : text;
  }
  return replaceSecrets(body) ? JSON.stringify(body) : text;
}

function replaceSecrets(value) {
  if (value === null || typeof value !== 'object') return false;
  let replaced = false;
  for (const key of Object.keys(value)) {
    if (SECRET_MEMBERS.has(key) && !Array.isArray(value)) {
      value[key] = REDACTED;
      replaced = true;
    } else if (replaceSecrets(value[key])) {
      replaced = true;
    }
  }
  return replaced;
}
