// Faults injected on request: a fixed latency, replies that replace the next backend replies (a number of them
// or all of them for a while), refusal of realtime handshakes, realtime connections dropped soon after they
// open, and a strict reading of the "in_progress" filter that leaves out the orders waiting for validation.

import { Refusal, failure } from './http.mjs';

const DEFAULT_FAULT_STATUS = 500;
const DEFAULT_FAULT_BODY = failure('Une erreur interne est survenue. Réessayez plus tard.', 'injected_fault');

/** `latencyMs` and `strictInProgress` are the values to come back to when the faults are cleared. */
export function createFaults({ latencyMs = 0, strictInProgress = false } = {}) {
  let latency = latencyMs;
  let refuseRealtime = false;
  let flapRealtime = 0;
  let strict = strictInProgress;
  let queue = [];

  return {
    get latencyMs() {
      return latency;
    },
    get refuseRealtime() {
      return refuseRealtime;
    },
    /** Milliseconds after which every accepted realtime connection is dropped; 0 for never. */
    get flapRealtimeMs() {
      return flapRealtime;
    },
    get strictInProgress() {
      return strict;
    },

    /** Applies a fault request of the control endpoint (see the README); throws a Refusal when malformed. */
    configure(request) {
      if (request === null || typeof request !== 'object' || Array.isArray(request)) {
        throw new Refusal(400, 'the body must be a JSON object', 'invalid_fault');
      }
      const {
        latency_ms: newLatency,
        refuse_realtime: newRefuse,
        flap_realtime_ms: newFlap,
        strict_in_progress: newStrict,
        next,
      } = request;
      if (newLatency !== undefined && !(Number.isInteger(newLatency) && newLatency >= 0)) {
        throw new Refusal(400, '"latency_ms" must be a whole number of milliseconds', 'invalid_fault');
      }
      if (newRefuse !== undefined && typeof newRefuse !== 'boolean') {
        throw new Refusal(400, '"refuse_realtime" must be true or false', 'invalid_fault');
      }
      if (newFlap !== undefined && !(Number.isInteger(newFlap) && newFlap >= 0)) {
        throw new Refusal(400, '"flap_realtime_ms" must be a whole number of milliseconds', 'invalid_fault');
      }
      if (newStrict !== undefined && typeof newStrict !== 'boolean') {
        throw new Refusal(400, '"strict_in_progress" must be true or false', 'invalid_fault');
      }
      const replies = next === undefined ? [] : (Array.isArray(next) ? next : [next]).map(replyFault);
      if (newLatency !== undefined) latency = newLatency;
      if (newRefuse !== undefined) refuseRealtime = newRefuse;
      if (newFlap !== undefined) flapRealtime = newFlap;
      if (newStrict !== undefined) strict = newStrict;
      queue.push(...replies);
    },

    /** The fault that replaces this reply of `operation`, if one is queued for it. */
    takeReply(operation, now = Date.now()) {
      queue = queue.filter((fault) => fault.until === null || fault.until > now);
      const index = queue.findIndex((fault) => fault.operation === null || fault.operation === operation);
      if (index < 0) return null;
      const fault = queue[index];
      if (fault.until === null) {
        fault.remaining -= 1;
        if (fault.remaining === 0) queue.splice(index, 1);
      }
      return fault;
    },

    clear() {
      latency = latencyMs;
      refuseRealtime = false;
      flapRealtime = 0;
      strict = strictInProgress;
      queue = [];
    },

    describe(now = Date.now()) {
      return {
        latency_ms: latency,
        refuse_realtime: refuseRealtime,
        flap_realtime_ms: flapRealtime,
        strict_in_progress: strict,
        next: queue
          .filter((fault) => fault.until === null || fault.until > now)
          .map((fault) => ({
            operation: fault.operation,
            ...(fault.until === null ? { remaining: fault.remaining } : { remaining_ms: fault.until - now }),
            ...(fault.close
              ? { close: true }
              : { status: fault.status, content_type: fault.contentType, ...(fault.stall ? { stall: true } : {}) }),
          })),
      };
    },
  };
}

function replyFault(description) {
  const invalid = (message) => new Refusal(400, message, 'invalid_fault');
  if (description === null || typeof description !== 'object' || Array.isArray(description))
    throw invalid('"next" must be an object or a list of objects');
  const { count = 1, operation = null, status = DEFAULT_FAULT_STATUS, close = false, stall = false } = description;
  const forMs = description.for_ms;
  if (!Number.isInteger(count) || count < 1) throw invalid('"count" must be a whole number of at least 1');
  if (forMs !== undefined && !(Number.isInteger(forMs) && forMs >= 1))
    throw invalid('"for_ms" must be a whole number of milliseconds');
  if (forMs !== undefined && description.count !== undefined) throw invalid('give only one of "count" and "for_ms"');
  if (operation !== null && typeof operation !== 'string') throw invalid('"operation" must be a text');
  if (!Number.isInteger(status) || status < 200 || status > 599) throw invalid('"status" must be an HTTP status');
  if (typeof close !== 'boolean') throw invalid('"close" must be true or false');
  if (typeof stall !== 'boolean') throw invalid('"stall" must be true or false');
  if (close && stall) throw invalid('give only one of "close" and "stall"');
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
  const until = forMs === undefined ? null : Date.now() + forMs;
  return { remaining: count, until, operation, status, close, stall, bytes, contentType };
}
