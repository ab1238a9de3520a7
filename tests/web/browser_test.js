// The page end to end in Debian's chromium: the menu draws, PLAY, pieces dragged onto the board
// by mouse and by touch score and show in the right colours, the game is kept over a reload, the
// page loads again offline from its service worker, and the canvas follows a turn to landscape.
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

// Where a piece fits on the board: its top-left cell, the first free spot from the middle out.
function spotFor(board, cells) {
    const order = [...Array(10).keys()].sort((a, b) => Math.abs(a - 4.5) - Math.abs(b - 4.5));
    for (const r of order)
        for (const c of order)
            if (cells.every(([dr, dc]) => r + dr < 10 && c + dc < 10 && !board[r + dr][c + dc]))
                return [r, c];
    throw new Error("the piece fits nowhere");
}

// Input by mouse, or by touch through the browser's own touch events.
function mouse(page) {
    return {
        down: (at) => page.mouse.move(at.x, at.y).then(() => page.mouse.down()),
        move: (at) => page.mouse.move(at.x, at.y),
        up: () => page.mouse.up(),
    };
}

async function touch(page) {
    const cdp = await page.context().newCDPSession(page);
    const send = (type, at) =>
        cdp.send("Input.dispatchTouchEvent", {type, touchPoints: at ? [{x: at.x, y: at.y}] : []});
    return {
        down: (at) => send("touchStart", at),
        move: (at) => send("touchMove", at),
        up: () => send("touchEnd"),
    };
}

// Drags a tray piece so that it lands on a free spot. The held piece rides above the pointer by
// half its rows and a lift of half a unit, centred on it.
async function drop(page, s, piece, input) {
    const bp = s.blockpuzzle, cs = bp.cellSize;
    const rows = piece.text.split("\n").map((row) => row.split(":"));
    const cells = [];
    rows.forEach((row, r) => row.forEach((v, c) => v === "1" && cells.push([r, c])));
    const [r, c] = spotFor(bp.board, cells);
    const centreX = bp.paddingLeft + (c + (rows[0].length - 1) / 2) * cs;
    const centreY = bp.paddingTop - (r + (rows.length - 1) / 2) * cs;
    const from = toPage(s, piece.x, piece.y);
    const to = toPage(s, centreX, centreY - rows.length * 0.5 * cs - 0.5);
    await input.down(from);
    await frames(page, 2);
    for (let i = 1; i <= 12; ++i) {
        await input.move({x: from.x + (to.x - from.x) * i / 12, y: from.y + (to.y - from.y) * i / 12});
        await frames(page, 1);
    }
    await input.up();
}

// A piece waiting in the tray, below the board (a dropped one is still listed while it lands).
function readyPiece(s) {
    const bp = s.blockpuzzle;
    const boardBottom = bp.paddingTop - 10 * bp.cellSize;
    return bp.tray.find((t) => t && t.active && t.enabled && t.y < boardBottom);
}

async function playAPiece(page) {
    let s = await state(page);
    check(s.scene === "TetrisGame" && s.buttons.includes("ButtonPlay"), "the menu is drawn");
    await tap(page, s, 0, 0.2);  // PLAY
    s = await until(page, (s) => s.buttons.includes("ButtonDemoOk"), "the how-to shows");
    await tap(page, s, 0, -3);  // its OK
    s = await until(page, readyPiece, "a piece is ready in the tray");
    check(s.blockpuzzle.score === 0, "a new game starts at 0");

    await drop(page, s, readyPiece(s), mouse(page));
    s = await until(page, (s) => s.blockpuzzle.score > 0, "the dropped piece scores");
    check(s.texts.scoreIngame === String(s.blockpuzzle.score),
          `the score ${s.blockpuzzle.score} is shown`);

    const before = s.blockpuzzle.score;
    s = await until(page, readyPiece, "another piece is ready");
    await drop(page, s, readyPiece(s), await touch(page));
    s = await until(page, (s) => s.blockpuzzle.score > before, "a piece dropped by touch scores");
    check(true, `a piece dragged by touch scores (${s.blockpuzzle.score})`);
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

        // Turned to landscape: the canvas follows at the device's pixel ratio.
        await page.setViewportSize({width: VIEW.height, height: VIEW.width});
        await frames(page, 10);
        const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
        check(canvas[0] === VIEW.height * 1.5 && canvas[1] === VIEW.width * 1.5,
              `landscape: the canvas is ${canvas.join("x")} pixels`);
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
