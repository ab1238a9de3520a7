// The page's figures: bytes over the wire (gzip, as tools/web/serve.py sends them), time from
// navigation to the first drawn menu (locally, and throttled like a slow phone: 1.6 Mbit/s,
// 150 ms latency, CPU 4x slower), and frame times during a six-line clear in chromium.
//   NODE_PATH=/var/cache/puzzleduo/npm/node_modules node bench/web/measure.js build/web/site
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const {serve, launch, firstFrame, state} = require("../../tests/web/page.js");

const VIEW = {width: 360, height: 640};
const RUNS = 3;

function sizes(site) {
    let total = 0;
    for (const name of ["puzzleduo.wasm", "puzzleduo.data", "puzzleduo.js", "index.html"]) {
        const bytes = fs.readFileSync(path.join(site, name));
        const gz = zlib.gzipSync(bytes, {level: 9}).length;
        total += gz;
        console.log(`${name.padEnd(16)} ${(bytes.length / 1024).toFixed(0).padStart(6)} KiB, ` +
                    `gzip ${(gz / 1024).toFixed(0).padStart(5)} KiB`);
    }
    console.log(`${"over the wire".padEnd(16)} gzip ${(total / 1024).toFixed(0)} KiB ` +
                `(${(total / 1e6).toFixed(2)} MB)`);
}

async function loadTime(url, throttled) {
    const browser = await launch();
    try {
        const page = await browser.context.newPage();
        await page.setViewportSize(VIEW);
        if (throttled) {
            const cdp = await browser.context.newCDPSession(page);
            await cdp.send("Network.enable");
            await cdp.send("Network.emulateNetworkConditions", {
                offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                uploadThroughput: 0.75e6 / 8});
            await cdp.send("Emulation.setCPUThrottlingRate", {rate: 4});
        }
        await page.goto(url);
        return await firstFrame(page, 120000);  // milliseconds since navigation started
    } finally {
        await browser.close();
    }
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// As bench/support/SixLineClear.h, but for a piece the game deals (it deals no plus): rows and
// columns 3 to 5 full but for the 3x3 square at their crossing, which the square completes.
const SQUARE = "1:1:1\n1:1:1\n1:1:1";
function sixLineBoard() {
    const rows = ["...111....", "...111....", "...111....", "111...1111", "111...1111",
                  "111...1111", "...111....", "...111....", "...111....", "...111...."];
    return rows.map((row, r) => [...row].map((c, k) => c === "." ? "0" : String(1 + (r + k) % 7))
                                    .join(":")).join(";");
}

// Puts the board into the page's store on IndexedDB, as IDBFS keeps the file.
async function storeBoard(page) {
    await page.evaluate(async (board) => {
        const db = await new Promise((done, fail) => {
            const open = indexedDB.open("/store");
            open.onsuccess = () => done(open.result);
            open.onerror = () => fail(open.error);
        });
        const key = "/store/puzzleduo/prefs.json";
        const files = db.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
        const entry = await new Promise((done) => {
            const get = files.get(key);
            get.onsuccess = () => done(get.result);
        });
        const prefs = entry ? JSON.parse(new TextDecoder().decode(entry.contents)) : {};
        prefs.BOARD = board;
        prefs.SHOWDEMO = 1;
        const contents = new TextEncoder().encode(JSON.stringify(prefs));
        await new Promise((done) => {
            const put = db.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA").put(
                {timestamp: new Date(), mode: entry ? entry.mode : 33206, contents}, key);
            put.onsuccess = () => done();
        });
        db.close();
    }, sixLineBoard());
}

async function frames(page, n) {
    for (let i = 0; i < n; ++i)
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
}

function toPage(s, x, y) {
    const perUnit = VIEW.height / s.context.screenH;
    return {x: VIEW.width / 2 + x * perUnit, y: VIEW.height / 2 - y * perUnit};
}

// Times every animation-frame callback (the game's frame: steps, drawing) and the gaps.
function timeFrames() {
    window.frameLog = [];
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => raf((now) => {
        const start = performance.now();
        callback(now);
        window.frameLog.push({at: now, work: performance.now() - start});
    });
}

async function sixLineClear(url) {
    const browser = await launch();
    try {
        const page = await browser.context.newPage();
        await page.setViewportSize(VIEW);
        await page.goto(url);
        await firstFrame(page);
        await page.addInitScript(timeFrames);
        // Deals are seeded from the clock: load until the tray holds the square (one load in
        // seven, as 3 of 19 shapes are dealt). A game started without it may have saved over
        // the board, so the board goes in again before every load, once the page's own copy to
        // IndexedDB is over.
        for (let attempt = 0; attempt < 60; ++attempt) {
            await page.waitForFunction(() => !(Module.puzzleduoSync && Module.puzzleduoSync.busy));
            await storeBoard(page);
            await page.reload();
            await firstFrame(page);
            let s = await state(page);
            const play = toPage(s, 0, 0.2);
            await page.mouse.click(play.x, play.y);
            await frames(page, 60);
            s = await state(page);
            const square = s.blockpuzzle.tray.find((t) => t && t.enabled && t.text === SQUARE);
            if (!square) continue;
            // Its centre over cell (4, 4); the held piece rides 1.25 units above the pointer.
            const from = toPage(s, square.x, square.y), to = toPage(s, -0.25, -1.0);
            await page.mouse.move(from.x, from.y);
            await page.mouse.down();
            for (let i = 1; i <= 10; ++i) {
                await page.mouse.move(from.x + (to.x - from.x) * i / 10,
                                      from.y + (to.y - from.y) * i / 10);
                await frames(page, 1);
            }
            const before = await page.evaluate(() => window.frameLog.length);
            await page.mouse.up();
            await frames(page, 60);
            s = await state(page);
            if (s.blockpuzzle.score < 200) throw new Error("the six lines did not clear");
            const log = await page.evaluate(() => window.frameLog);
            return {score: s.blockpuzzle.score, frames: log.slice(before, before + 40)};
        }
        throw new Error("no square was dealt in 60 loads");
    } finally {
        await browser.close();
    }
}

function percentile(values, share) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}

async function main() {
    const site = process.argv[2];
    sizes(site);
    const server = await serve(site);
    try {
        for (const throttled of [false, true]) {
            const times = [];
            for (let i = 0; i < RUNS; ++i)
                times.push(await loadTime(server.url, throttled));
            console.log(`navigation to the first drawn menu, ${throttled ? "slow phone" : "local"}: ` +
                        `median ${median(times).toFixed(0)} ms of ${times.map((t) => t.toFixed(0))}`);
        }
        const clear = await sixLineClear(server.url);
        const work = clear.frames.map((f) => f.work);
        const gaps = clear.frames.slice(1).map((f, i) => f.at - clear.frames[i].at);
        console.log(`six-line clear (score ${clear.score}), ${work.length} frames: work p50 ` +
                    `${percentile(work, 0.5).toFixed(2)} ms, p99 ${percentile(work, 0.99).toFixed(2)} ` +
                    `ms, max ${Math.max(...work).toFixed(2)} ms; frame interval p50 ` +
                    `${percentile(gaps, 0.5).toFixed(1)} ms, max ${Math.max(...gaps).toFixed(1)} ms`);
    } finally {
        server.stop();
    }
}

main().catch((e) => {
    console.error("FAIL " + e.message);
    process.exit(1);
});
