// Faults injected on request: a fixed latency, replies that replace the next backend replies, and refusal of
// realtime handshakes.

import { Refusal, failure } from './http.mjs';

const DEFAULT_FAULT_STATUS = 500;
const DEFAULT_FAULT_BODY = failure('Une erreur interne est survenue. Réessayez plus tard.', 'injected_fault');

/** `latencyMs` is the latency to come back to when the faults are cleared. */
export function createFaults({ latencyMs = 0 } = {}) {
  let latency = latencyMs;
  let refuseRealtime = false;
  let queue = [];

  return {
    get latencyMs() {
      return latency;
    },
    get refuseRealtime() {
      return refuseRealtime;
    },

    /** Applies a fault request of the control endpoint (see the README); throws a Refusal when malformed. */
    configure(request) {
      if (request === null || typeof request !== 'object' || Array.isArray(request)) {
        throw new Refusal(400, 'the body must be a JSON object', 'invalid_fault');
      }
      const { latency_ms: newLatency, refuse_realtime: newRefuse, next } = request;
      if (newLatency !== undefined && !(Number.isInteger(newLatency) && newLatency >= 0)) {
        throw new Refusal(400, '"latency_ms" must be a whole number of milliseconds', 'invalid_fault');
      }
      if (newRefuse !== undefined && typeof newRefuse !== 'boolean') {
        throw new Refusal(400, '"refuse_realtime" must be true or false', 'invalid_fault');
      }
      const replies = next === undefined ? [] : (Array.isArray(next) ? next : [next]).map(replyFault);
      if (newLatency !== undefined) latency = newLatency;
      if (newRefuse !== undefined) refuseRealtime = newRefuse;
      queue.push(...replies);
    },

    /** The fault that replaces this reply of `operation`, if one is queued for it. */
    takeReply(operation) {
      const index = queue.findIndex((fault) => fault.operation === null || fault.operation === operation);
      if (index < 0) return null;
      const fault = queue[index];
      fault.remaining -= 1;
      if (fault.remaining === 0) queue.splice(index, 1);
      return fault;
    },

    clear() {
      latency = latencyMs;
      refuseRealtime = false;
      queue = [];
    },

    describe() {
      return {
        latency_ms: latency,
        refuse_realtime: refuseRealtime,
        next: queue.map((fault) => ({
          operation: fault.operation,
          remaining: fault.remaining,
          ...(fault.close ? { close: true } : { status: fault.status, content_type: fault.contentType }),
        })),
      };
    },
  };
}

function replyFault(description) {
  const invalid = (message) => new Refusal(400, message, 'invalid_fault');
  if (description === null || typeof description !== 'object' || Array.isArray(description))
    throw invalid('"next" must be an object or a list of objects');
  const { count = 1, operation = null, status = DEFAULT_FAULT_STATUS, close = false } = description;
  if (!Number.isInteger(count) || count < 1) throw invalid('"count" must be a whole number of at least 1');
  if (operation !== null && typeof operation !== 'string') throw invalid('"operation" must be a text');
  if (!Number.isInteger(status) || status < 200 || status > 599) throw invalid('"status" must be an HTTP status');
  if (typeof close !== 'boolean') throw invalid('"close" must be true or false');
  const bodies = ['body', 'raw', 'raw_base64'].filter((key) => description[key] !== undefined);
  if (bodies.length > 1) throw invalid('give only one of "body", "raw" and "raw_base64"');
  if (description.raw !== undefined && typeof description.raw !== 'string') throw invalid('"raw" must be a text');
  if (description.raw_base64 !== undefined && typeof description.raw_base64 !== 'string')
    throw invalid('"raw_base64" must be a text');
  if (description.content_type !== undefined && typeof description.content_type !== 'string')
    throw invalid('"content_type" must be a text');

  let bytes;
  let contentType = 'application/json; charset=utf-8';
  if (description.raw !== undefined || description.raw_base64 !== undefined) {
    bytes =
      description.raw !== undefined
        ? Buffer.from(description.raw, 'utf8')
        : Buffer.from(description.raw_base64, 'base64');
    contentType = description.content_type ?? 'text/plain; charset=utf-8';
  } else {
    bytes = Buffer.from(JSON.stringify(description.body === undefined ? DEFAULT_FAULT_BODY : description.body), 'utf8');
    contentType = description.content_type ?? contentType;
  }
  return { remaining: count, operation, status, close, bytes, contentType };
}
