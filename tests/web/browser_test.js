// The page end to end in Debian's chromium: the menu draws, PLAY, a piece dragged onto the
// board scores and shows in the right colours, the game is kept over a reload, and the page
// loads again offline from its service worker.
//   node browser_test.js SITE_FOLDER
"use strict";
const {serve, launch, firstFrame, state} = require("./page.js");

const VIEW = {width: 360, height: 640};  // CSS pixels; the canvas has 1.5 device pixels each

function check(condition, what) {
    if (!condition) throw new Error(what);
    console.log("ok   " + what);
}

// World units to CSS pixels: the camera looks at the origin, the world is screenH units high.
function toPage(s, x, y) {
    const perUnit = VIEW.height / s.context.screenH;
    return {x: VIEW.width / 2 + x * perUnit, y: VIEW.height / 2 - y * perUnit};
}

async function frames(page, n) {
    for (let i = 0; i < n; ++i)
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
}

// Runs frames until `test` holds for the page's state, at most `limit` frames.
async function until(page, test, what, limit = 600) {
    for (let i = 0; i < limit; ++i) {
        const s = await state(page);
        if (test(s)) return s;
        await frames(page, 1);
    }
    throw new Error("never: " + what);
}

async function tap(page, s, x, y) {
    const at = toPage(s, x, y);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await frames(page, 2);
    await page.mouse.up();
    await frames(page, 2);
}

// The picture on screen as RGBA rows, decoded by the browser itself.
async function pixels(page) {
    const png = (await page.screenshot()).toString("base64");
    return page.evaluate(async (data) => {
        const blob = await (await fetch("data:image/png;base64," + data)).blob();
        const bitmap = await createImageBitmap(blob);
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d");
        context.drawImage(bitmap, 0, 0);
        const image = context.getImageData(0, 0, bitmap.width, bitmap.height);
        return {width: image.width, height: image.height, data: Array.from(image.data)};
    }, png);
}

function pixelAt(picture, cssX, cssY) {
    const scale = picture.width / VIEW.width;
    const x = Math.round(cssX * scale), y = Math.round(cssY * scale);
    const i = (y * picture.width + x) * 4;
    return picture.data.slice(i, i + 3);
}

function rgbOf(code) {
    return [1, 3, 5].map((i) => parseInt(code.substr(i, 2), 16));
}

async function playAPiece(page) {
    let s = await state(page);
    check(s.scene === "TetrisGame" && s.buttons.includes("ButtonPlay"), "the menu is drawn");
    await tap(page, s, 0, 0.2);  // PLAY
    s = await until(page, (s) => s.buttons.includes("ButtonDemoOk"), "the how-to shows");
    await tap(page, s, 0, -3);  // its OK
    s = await until(page, (s) => s.blockpuzzle.tray.some((t) => t && t.enabled),
                    "a piece is ready in the tray");
    check(s.blockpuzzle.score === 0, "a new game starts at 0");

    // The held piece rides above the pointer by half its rows and a lift of half a unit; its
    // centre goes to the board's centre, where any piece fits on an empty board.
    const piece = s.blockpuzzle.tray.find((t) => t && t.enabled);
    const rows = piece.text.split("\n").length;
    const from = toPage(s, piece.x, piece.y);
    const to = toPage(s, 0, -(rows * 0.25 + 0.5));
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await frames(page, 2);
    for (let i = 1; i <= 12; ++i) {
        await page.mouse.move(from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
        await frames(page, 1);
    }
    await page.mouse.up();
    s = await until(page, (s) => s.blockpuzzle.score > 0, "the dropped piece scores");
    check(s.texts.scoreIngame === String(s.blockpuzzle.score),
          `the score ${s.blockpuzzle.score} is shown`);
    return s;
}

async function checkPicture(page, s) {
    await frames(page, 30);  // the drop's effects settle
    s = await state(page);
    const picture = await pixels(page);
    const colours = new Set();
    for (let i = 0; i < picture.data.length; i += 4 * 97)
        colours.add(picture.data.slice(i, i + 3).join());
    check(colours.size > 8, `the screenshot is not blank (${colours.size} colours sampled)`);
    const bp = s.blockpuzzle;
    let filled = 0;
    bp.board.forEach((row, r) => row.forEach((value, c) => {
        if (!value) return;
        const at = toPage(s, bp.paddingLeft + c * bp.cellSize, bp.paddingTop - r * bp.cellSize);
        const got = pixelAt(picture, at.x, at.y), want = rgbOf(bp.cells[r][c]);
        if (got.some((v, i) => Math.abs(v - want[i]) > 12))
            throw new Error(`cell ${r},${c} shows ${got}, its colour is ${want}`);
        ++filled;
    }));
    check(filled > 0, `the ${filled} filled cells show their colours`);
}

async function main() {
    const server = await serve(process.argv[2]);
    const browser = await launch();
    try {
        const page = await browser.context.newPage();
        await page.setViewportSize(VIEW);
        const errors = [];
        page.on("pageerror", (e) => errors.push(e.message));
        await page.goto(server.url);
        await firstFrame(page);
        const played = await playAPiece(page);
        await checkPicture(page, played);

        await page.reload();
        await firstFrame(page);
        let s = await state(page);
        check(s.prefs.SCORE === played.blockpuzzle.score, "the score was kept over a reload");
        await tap(page, s, 0, 0.2);  // PLAY: the kept board comes back
        s = await until(page, (s) => s.blockpuzzle.board.some((row) => row.some((v) => v)),
                        "the kept board shows");
        check(JSON.stringify(s.blockpuzzle.board) === JSON.stringify(played.blockpuzzle.board),
              "the board was kept over a reload");

        await page.evaluate(() => navigator.serviceWorker.ready);
        await browser.context.setOffline(true);
        await page.reload();
        await firstFrame(page);
        check((await state(page)).scene === "TetrisGame", "the page loads offline");
        check(errors.length === 0, "no error in the page" + (errors.length ? ": " + errors : ""));
    } finally {
        await browser.close();
        server.stop();
    }
}

main().catch((e) => {
    console.error("FAIL " + e.message);
    process.exit(1);
});
