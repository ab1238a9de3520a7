// What the page's test and its measurements share: the local server, Debian's chromium through
// playwright-core, and the page's state as the headless driver would dump it.
"use strict";
const {spawn} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {chromium} = require("playwright-core");

const ROOT = path.resolve(__dirname, "..", "..");

// Serves `site` on 127.0.0.1 on a free port; resolves to {url, stop}.
function serve(site) {
    return new Promise((resolve, reject) => {
        const server = spawn("python3", [path.join(ROOT, "tools/web/serve.py"), site, "--port", "0"],
                             {stdio: ["ignore", "pipe", "inherit"]});
        server.on("error", reject);
        server.on("exit", (code) => reject(new Error(`the server ended (${code})`)));
        server.stdout.once("data", (line) => {
            resolve({url: line.toString().trim(), stop: () => server.kill()});
        });
    });
}

// A fresh profile each time, so nothing from another run is in the store or the worker's cache.
async function launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "puzzleduo-chromium-"));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: "/usr/bin/chromium",
        headless: true,
        // The sandbox needs user namespaces, which root does not get.
        chromiumSandbox: process.getuid() !== 0,
        args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync"],
        viewport: {width: 360, height: 640},
        deviceScaleFactor: 1.5,
        hasTouch: true,  // a phone: touch events, as well as the mouse
    });
    const close = async () => {
        await context.close();
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return {context, close};
}

async function firstFrame(page, timeout = 30000) {
    await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, {timeout});
    return page.evaluate(() => Module.firstFrameAt);
}

async function state(page) {
    return page.evaluate(
        () => JSON.parse(Module.UTF8ToString(Module._puzzleduo_state(Module.puzzleduoPage))));
}

module.exports = {ROOT, serve, launch, firstFrame, state};
