// A tablet's program speaking to the desk through osc.js, the JavaScript OSC library that
// tablet and browser surfaces are built on: plain numbers go as floats, as they do from those
// programs; levels in dB as integers; queries, patterns, arrays and a bundle. Every packet the
// desk sends is decoded by osc.js, the replies are checked, and so is what reached the card:
// the simulated card's journal, one line per request.
//
//   node tablet.js OSC_JS_MODULES DESK_PORT JOURNAL [presets]
//
// With "presets", the tablet's buttons of presets and undo instead: the names asked, a preset
// recalled by its name, undo and redo as a button sends them (1.0 pressed, 0.0 released), the
// preset in force heard back; the desk's folder must hold the presets "Night" and "Recording".
//
// Exit code 0 when every check holds; otherwise the first check that failed, on stderr.
"use strict";

const path = require("path");
const fs = require("fs");
const dgram = require("dgram");

const [modules, deskPortText, journal, mode] = process.argv.slice(2);
const osc = require(path.join(modules, "osc"));
const deskPort = Number(deskPortText);

const Deadline = 20000;  // ms for any one condition
const Poll = 10;

function fail(message) {
    process.stderr.write("tablet.js: " + message + "\n");
    process.exit(1);
}

// ---- the card's journal ----

// The record of the last SetSettings (group 3, command 2): 57 words after the request's nine.
function lastRecord() {
    const lines = fs.readFileSync(journal, "utf8").split("\n").filter((l) => l.startsWith("3 2 1 "));
    if (!lines.length) return null;
    const words = lines[lines.length - 1].trim().split(" ").map(Number);
    const r = words.slice(9);
    return {
        source: r[0], boost: r[1], phantom: r[2], monitor: r[3], rate: r[4],
        input: [r[6], r[7]], output: [r[9], r[10]], master: [r[12], r[13]],
        latency: r[14], wheel: r[15], rateLock: r[16],
        count: lines.length,
    };
}

// ---- the tablet ----

// What arrived from the desk: every datagram as osc.js decoded it, with its type tags.
const received = [];
let datagrams = 0;
let decodeErrors = 0;

function describe(message) {
    return message.address + " " + message.args.map((a) => a.type + ":" + (a.type === "f" ? a.value.toFixed(3) : a.value)).join(" ");
}

function tablet(socket) {
    const port = new osc.UDPPort({ socket, metadata: true });
    port.on("raw", () => { ++datagrams; });
    port.on("message", (message) => { received.push(describe(message)); });
    port.on("error", (error) => { ++decodeErrors; process.stderr.write("tablet.js: osc.js: " + error + "\n"); });
    return port;
}

// Sends what a tablet sends: the arguments as the program gives them, plain numbers inferred
// as floats by osc.js (or typed where the argument says so).
function send(port, host, packet) {
    const bytes = osc.writePacket(packet, { metadata: false });
    port.sendRaw(Buffer.from(bytes), host, deskPort);
}

function until(what, condition) {
    return new Promise((resolve) => {
        const started = Date.now();
        const check = () => {
            let ok = false;
            try { ok = condition(); } catch (e) { ok = false; }
            if (ok) return resolve();
            if (Date.now() - started > Deadline) fail("never: " + what);
            setTimeout(check, Poll);
        };
        check();
    });
}

function bound(type, address) {
    return new Promise((resolve) => {
        const socket = dgram.createSocket(type);
        socket.on("error", (e) => fail("socket: " + e));
        socket.bind(0, address, () => resolve(socket));
    });
}

// The messages that arrived from `from` on, and whether they hold these, in order.
function heard(from, expected) {
    const got = received.slice(from);
    let at = 0;
    for (const m of got) if (at < expected.length && m === expected[at]) ++at;
    return at === expected.length;
}

// Every datagram the desk sent was decoded without an error.
async function allDecoded() {
    await until("every datagram decoded", () => datagrams > 0);
    if (decodeErrors) fail(decodeErrors + " datagrams that osc.js could not decode");
}

// A tablet's page of presets: a button for each name it was told, undo and redo buttons.
async function presetButtons(port, to) {
    send(port, to, { address: "/ostra/subscribe", args: [] });
    await until("the whole state", () => received.length >= 27);

    let from = received.length;
    send(port, to, { address: "/ostra/presets", args: [] });
    await until("the names", () => heard(from, ["/ostra/presets s:Night s:Recording"]));

    // A known state first, so that undo has a record to go back to.
    send(port, to, { address: "/ostra/master", args: [{ type: "i", value: -24 }] });
    await until("the master at -24 dB on the card", () => { const r = lastRecord(); return r && r.master[0] === 16; });
    const before = lastRecord();
    const recording = (r) => r.source === 2 && r.boost === 1 && r.phantom === 1 && r.monitor === 1 &&
        r.rateLock === 1 && r.rate === 48000 && r.master[0] === 28 && r.master[1] === 28;
    const asBefore = (r) => r.source === before.source && r.boost === before.boost && r.phantom === before.phantom &&
        r.monitor === before.monitor && r.master[0] === 16 && r.master[1] === 16 && r.rateLock === before.rateLock;

    from = received.length;
    send(port, to, { address: "/ostra/preset", args: ["Recording"] });
    await until("Recording on the card", () => recording(lastRecord()));
    await until("Recording heard as the preset in force", () => heard(from, ["/ostra/preset s:Recording"]));

    // Buttons: pressed sends 1.0, released 0.0; only the press acts.
    from = received.length;
    send(port, to, { address: "/ostra/undo", args: [1] });
    await until("the record before the recall on the card", () => asBefore(lastRecord()));
    await until("no preset in force heard", () => heard(from, ["/ostra/preset s:"]));
    const undone = lastRecord().count;
    send(port, to, { address: "/ostra/undo", args: [0] });
    from = received.length;
    send(port, to, { address: "/ostra/phantom", args: [] });
    await until("the answer after the released button", () => heard(from, ["/ostra/phantom i:" + before.phantom]));
    if (lastRecord().count !== undone) fail("a released undo button reached the card");

    from = received.length;
    send(port, to, { address: "/ostra/redo", args: [1] });
    send(port, to, { address: "/ostra/redo", args: [0] });
    await until("Recording again on the card", () => recording(lastRecord()));
    await until("Recording heard again", () => heard(from, ["/ostra/preset s:Recording"]));

    await allDecoded();
    process.stdout.write("tablet.js: " + datagrams + " datagrams from the desk, every one decoded by osc.js; " +
                         "the names, a recall, undo and redo buttons checked on the card\n");
}

async function main() {
    if (!fs.existsSync(journal)) fail("no journal at " + journal);
    const socket = await bound("udp4", "127.0.0.1");
    const port = tablet(socket);
    const to = "127.0.0.1";
    if (mode === "presets") {
        await presetButtons(port, to);
        socket.close();
        process.exit(0);
    }

    // Plain numbers are floats: what osc.js itself writes for them.
    const typeTags = Buffer.from(osc.writePacket({ address: "/x", args: [1, -24] }, { metadata: false })).toString("latin1");
    if (!typeTags.includes(",ff")) fail("osc.js does not write plain numbers as floats: " + JSON.stringify(typeTags));

    // Subscribed at its own port with the meters, as a tablet's start script does.
    send(port, to, { address: "/ostra/subscribe/meters", args: [15] });
    await until("the whole state, then meters", () =>
        received.length >= 27 && received.some((m) => m.startsWith("/ostra/meters ")));
    const state = received.slice(0, 27);
    const types = {
        "/ostra/source": "i", "/ostra/source/name": "s", "/ostra/phantom": "i", "/ostra/master": "f",
        "/ostra/master/left/fader": "f", "/ostra/rate": "i", "/ostra/rate/auto": "i", "/ostra/wheel": "i",
    };
    for (const address of Object.keys(types)) {
        const m = state.find((s) => s.startsWith(address + " "));
        if (!m || !m.startsWith(address + " " + types[address] + ":")) fail("the state's " + address + ": " + m);
    }
    if (!received.some((m) => /^\/ostra\/meters( f:-?[0-9.]+){6}$/.test(m))) fail("meters: " + received.slice(-1));

    // What a tablet's controls send, each reaching the card.
    const steps = [
        { what: "a toggle", packet: { address: "/ostra/phantom", args: [1] },
          card: (r) => r.phantom === 1, feedback: ["/ostra/phantom i:1"] },
        { what: "a level in dB as an integer", packet: { address: "/ostra/master", args: [{ type: "i", value: -24 }] },
          card: (r) => r.master[0] === 16 && r.master[1] === 16, feedback: ["/ostra/master f:-24.000"] },
        { what: "a source index as a float", packet: { address: "/ostra/source", args: [2] },
          card: (r) => r.source === 2, feedback: ["/ostra/source i:2", "/ostra/source/name s:mic"] },
        { what: "a position as a float", packet: { address: "/ostra/input/left/pos", args: [3] },
          card: (r) => r.input[0] === 3 && r.input[1] === 8, feedback: ["/ostra/input/left f:4.500"] },
        { what: "a rate as a float", packet: { address: "/ostra/rate", args: [48000] },
          card: (r) => r.rateLock === 1 && r.rate === 48000, feedback: ["/ostra/rate i:48000", "/ostra/rate/auto i:0"] },
        { what: "a pattern", packet: { address: "/ostra/*/fader", args: [0.5] },
          card: (r) => r.input[0] === 6 && r.output[1] === 6 && r.master[0] === 16,
          feedback: ["/ostra/input/fader f:0.500", "/ostra/output/fader f:0.500"] },
        { what: "an array", packet: { address: "/ostra/master/right/pos", args: [[30]] },
          card: (r) => r.master[0] === 16 && r.master[1] === 30, feedback: ["/ostra/master/right f:-3.000"] },
        { what: "a bundle", packet: { timeTag: osc.timeTag(0), packets: [
              { address: "/ostra/boost", args: [1] }, { address: "/ostra/wheel", args: [4] }] },
          card: (r) => r.boost === 1 && r.wheel === 4, feedback: ["/ostra/boost i:1", "/ostra/wheel i:4"] },
    ];
    for (const step of steps) {
        const from = received.length;
        send(port, to, step.packet);
        await until(step.what + " on the card", () => { const r = lastRecord(); return r && step.card(r); });
        await until(step.what + " heard back: " + step.feedback.join(", "), () => heard(from, step.feedback));
    }

    // A query, answered with the value's own message; a refusal, then a good message applied.
    let from = received.length;
    send(port, to, { address: "/ostra/latency", args: [] });
    await until("the answer to a query", () => heard(from, ["/ostra/latency i:1024"]));
    from = received.length;
    send(port, to, { address: "/ostra/wheel", args: [3] });
    await until("a refusal", () => received.slice(from).some((m) => m.startsWith("/ostra/refused s:/ostra/wheel s:out of range")));
    const applied = lastRecord().count;
    from = received.length;
    send(port, to, { address: "/ostra/wheel", args: [8] });
    await until("the good message after the refusal", () => { const r = lastRecord(); return r.wheel === 8 && r.count === applied + 1; });
    await until("the good message heard back", () => heard(from, ["/ostra/wheel i:8"]));

    // Unsubscribed: the next change is not heard, though the answer after it is.
    send(port, to, { address: "/ostra/unsubscribe", args: [] });
    send(port, to, { address: "/ostra/monitor", args: [0] });
    from = received.length;
    await until("the monitor off on the card", () => lastRecord().monitor === 0);
    send(port, to, { address: "/ostra/monitor", args: [] });
    await until("the answer to the last query", () => heard(from, ["/ostra/monitor i:0"]));
    const after = received.slice(from).filter((m) => !m.startsWith("/ostra/meters "));
    if (after.length !== 1) fail("heard after unsubscribing: " + after.join("; "));

    // localhost over IPv6: a second tablet on ::1.
    const socket6 = await bound("udp6", "::1");
    const port6 = tablet(socket6);
    from = received.length;
    send(port6, "::1", { address: "/ostra/boost", args: [0] });
    await until("a message over IPv6 on the card", () => lastRecord().boost === 0);
    send(port6, "::1", { address: "/ostra/boost", args: [] });
    await until("an answer over IPv6", () => heard(from, ["/ostra/boost i:0"]));

    await allDecoded();
    process.stdout.write("tablet.js: " + datagrams + " datagrams from the desk, every one decoded by osc.js; " +
                         steps.length + " controls, a query, a refusal and IPv6 checked on the card\n");
    socket.close();
    socket6.close();
    process.exit(0);
}

main().catch((e) => fail(e.stack || String(e)));
