// Bearer tokens handed out at sign-in. They live in memory (and in the state file, when there is one) and survive
// a data reset, so a signed-in portal stays signed in while the tests reset the data under it.

import { randomBytes } from 'node:crypto';

export function createSessions() {
  const byToken = new Map();
  return {
    open(accountId, role) {
      const token = randomBytes(24).toString('hex');
      byToken.set(token, { token, accountId, role });
      return token;
    },
    find(token) {
      return byToken.get(token);
    },
    revoke(token) {
      byToken.delete(token);
    },
    /** Forgets every session, as if they had all expired. */
    revokeAll() {
      const count = byToken.size;
      byToken.clear();
      return count;
    },
    /** Ids of the accounts with at least one session in the portal's "client" role. */
    signedInAccountIds() {
      return new Set(
        [...byToken.values()].filter((session) => session.role === 'client').map((session) => session.accountId),
      );
    },
    count() {
      return byToken.size;
    },
    /** Every session, for the state file. */
    list() {
      return [...byToken.values()].map((session) => ({ ...session }));
    },
    /** Takes the sessions of a state file in addition to the current ones. */
    restore(list) {
      for (const { token, accountId, role } of list) byToken.set(token, { token, accountId, role });
    },
  };
}
