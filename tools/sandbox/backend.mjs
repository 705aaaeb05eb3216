// The backend endpoint "/index.php": every request is logged, delayed and possibly replaced by an injected
// fault before the backend function named by the query parameter "e" runs.

import { setTimeout as delay } from 'node:timers/promises';
import { failure, readBody, send, sendJson } from './http.mjs';
import { runOperation } from './operations.mjs';

export async function handleBackend(request, response, url, { store, sessions, faults, requestLog, signal }) {
  const operation = url.searchParams.get('e') ?? '';
  const bodyText = (await readBody(request)).toString('utf8');
  requestLog.record({ method: request.method, operation, headers: request.headers, bodyText });

  if (faults.latencyMs > 0) {
    try {
      await delay(faults.latencyMs, undefined, { signal });
    } catch {
      return; // the sandbox is shutting down and drops the connection
    }
  }
  const fault = faults.takeReply(operation);
  if (fault?.close) {
    request.socket.destroy();
  } else if (fault?.stall) {
    // The head and half of the body, then nothing more until the client gives up.
    response.writeHead(fault.status, { 'content-type': fault.contentType, 'content-length': fault.bytes.length });
    response.write(fault.bytes.subarray(0, Math.floor(fault.bytes.length / 2)));
  } else if (fault) {
    send(response, fault.status, fault.contentType, fault.bytes);
  } else if (request.method !== 'POST') {
    sendJson(response, 405, failure('Méthode non autorisée.', 'method_not_allowed'));
  } else {
    const reply = runOperation({ store, sessions, faults }, operation, bodyText, request.headers.authorization);
    sendJson(response, reply.status, reply.body);
  }
}
