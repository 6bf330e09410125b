// The addresses of an Open Stage Control session file: what its widgets and scripts send and
// what its widgets show, one per line ("sends /ostra/phantom", "shows /ostra/meters"), for
// the desk's own tables to check. Exit code 1 for a file that is not such a session.
//
//   node session_addresses.js SESSION.json
"use strict";

const fs = require("fs");

const Indicators = ["text", "plot", "led", "visualizer", "eq"];
const Containers = ["root", "panel", "tab", "modal", "matrix", "clone", "folder"];

function fail(message) {
    process.stderr.write("session_addresses.js: " + message + "\n");
    process.exit(1);
}

const session = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
if (session.createdWith !== "Open Stage Control" || session.type !== "session" || !session.content ||
    session.content.type !== "root") {
    fail("not an Open Stage Control session");
}

const lines = [];
function walk(widget) {
    if (!widget.type || !widget.id) fail("a widget without a type or an id: " + JSON.stringify(widget).slice(0, 80));
    const address = !widget.address || widget.address === "auto" ? "/" + widget.id : widget.address;
    if (Indicators.includes(widget.type)) {
        lines.push("shows " + address);
    } else if (!widget.bypass) {
        // A container that sends would send its own value; a control sends and shows its
        // address, a button that only acts sends it.
        lines.push("sends " + address);
        const action = widget.type === "button" && (widget.mode === "tap" || widget.mode === "momentary");
        if (!Containers.includes(widget.type) && !action) lines.push("shows " + address);
    }
    for (const script of ["onCreate", "onValue", "onTouch"]) {
        const text = widget[script] || "";
        for (const m of text.matchAll(/send\(\s*(?:'[^'\/]*'\s*,\s*)?'(\/[^']*)'/g)) lines.push("sends " + m[1]);
    }
    for (const child of (widget.widgets || []).concat(widget.tabs || [])) walk(child);
}
walk(session.content);
process.stdout.write(lines.join("\n") + "\n");
