// A real socket.io server for the tests, driven through its standard input and reporting on its
// standard output, one JSON object per line.
//
//   node socketio_peer.mjs [--port N] [--ping-interval MS] [--ping-timeout MS]
//
// Reports: {"event":"listening","port":N}
//          {"event":"connection","sid":…,"auth":{…},"authorization":…,"xAuthorization":…}
//          {"event":"refused","auth":{…}}
//          {"event":"disconnect","sid":…,"reason":…}
//          {"event":"done","id":…,"sockets":N}            (after each command)
// Commands: {"id":…,"cmd":"emit","event":NAME,"args":[…]}  emits to every connected socket
//           {"id":…,"cmd":"refuse","message":TEXT|null}      refuses (or accepts again) new connections
//           {"id":…,"cmd":"disconnectAll"}                   disconnects every socket from the server side
//           {"id":…,"cmd":"status"}
import { createServer } from "node:http";
import { createInterface } from "node:readline";
import { parseArgs } from "node:util";
import { Server } from "socket.io";

const { values } = parseArgs({
  options: {
    port: { type: "string", default: "0" },
    "ping-interval": { type: "string", default: "25000" },
    "ping-timeout": { type: "string", default: "20000" },
  },
});

const report = (object) => process.stdout.write(JSON.stringify(object) + "\n");

const http = createServer();
const io = new Server(http, {
  transports: ["websocket"],
  pingInterval: Number(values["ping-interval"]),
  pingTimeout: Number(values["ping-timeout"]),
});

let refusal = null;
io.use((socket, next) => {
  if (refusal === null) return next();
  report({ event: "refused", auth: socket.handshake.auth });
  next(new Error(refusal));
});

io.on("connection", (socket) => {
  const headers = socket.handshake.headers;
  report({
    event: "connection",
    sid: socket.id,
    auth: socket.handshake.auth,
    authorization: headers["authorization"] ?? null,
    xAuthorization: headers["x-authorization"] ?? null,
  });
  socket.on("disconnect", (reason) => report({ event: "disconnect", sid: socket.id, reason }));
});

const commands = {
  emit: (command) => io.emit(command.event, ...(command.args ?? [])),
  refuse: (command) => { refusal = command.message ?? null; },
  disconnectAll: () => io.disconnectSockets(true),
  status: () => {},
};

createInterface({ input: process.stdin }).on("line", (line) => {
  const command = JSON.parse(line);
  commands[command.cmd](command);
  report({ event: "done", id: command.id, sockets: io.of("/").sockets.size });
});
process.stdin.on("end", () => process.exit(0));

http.listen(Number(values.port), "127.0.0.1", () => report({ event: "listening", port: http.address().port }));
