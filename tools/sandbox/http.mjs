// Small helpers shared by the backend and the control endpoints.

export async function readBody(request) {
  const chunks = [];
  for await (const chunk of request) chunks.push(chunk);
  return Buffer.concat(chunks);
}

export function sendJson(response, status, value) {
  send(response, status, 'application/json; charset=utf-8', Buffer.from(JSON.stringify(value), 'utf8'));
}

export function send(response, status, contentType, bytes) {
  response.writeHead(status, { 'content-type': contentType, 'content-length': bytes.length });
  response.end(bytes);
}

/** The backend's reply envelopes. */
export function success(data) {
  return { success: true, data, message: null, reason: null };
}

export function failure(message, reason) {
  return { success: false, data: null, message, reason };
}

/** A refusal that the backend answers with an envelope: status, French message and machine reason. */
export class Refusal extends Error {
  constructor(status, message, reason) {
    super(message);
    this.status = status;
    this.reason = reason;
  }
}
