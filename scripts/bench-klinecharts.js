// The reference side of scripts/bench-klinecharts.sh: KLineChart drawing
// the same 150 day bars with MA on the candles, a VOL and a MACD pane in a
// 320 x 480 chart, in headless Chromium. The library lays out in a
// microtask and draws on animation frames; the page runs animation frames
// at once, so chart.resize() followed by one microtask turn is one full
// layout and draw of every pane. Prints one line of JSON.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
// The npm packages live outside the repository (KLC_MODULES).
const modules = process.env.KLC_MODULES || path.join(process.cwd(), 'node_modules');
const puppeteer = require(path.join(modules, 'puppeteer-core'));

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const batches = Number(process.env.KLC_BATCHES || 7);
const perBatch = Number(process.env.KLC_DRAWS || 100);
// The number of bars our chart shows, to show as many (0: the library's own).
const visibleBars = Number(process.env.KLC_VISIBLE || 0);

async function main() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'klc-profile-'));
    const browser = await puppeteer.launch({
        executablePath: chromium,
        headless: true,
        userDataDir: profile,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`],
    });
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 320, height: 480, deviceScaleFactor: 1 });
        await page.setContent('<html><body style="margin:0;background:#000">'
            + '<div id="chart" style="width:320px;height:480px"></div></body></html>');
        // Animation frames run at once (the library keeps -1 for "none pending").
        await page.evaluate(() => {
            window.requestAnimationFrame = (fn) => { fn(performance.now()); return -1; };
            window.cancelAnimationFrame = () => {};
        });
        await page.addScriptTag({ path: path.join(modules, 'klinecharts/dist/umd/klinecharts.min.js') });
        const result = await page.evaluate(async (batches, perBatch, target) => {
            const data = [];
            for (let i = 0; i < 150; ++i) {
                const mid = 1000 + Math.trunc(120 * Math.sin(i / 9.0) + 40 * Math.sin(i / 2.3));
                const open = mid + Math.trunc(15 * Math.sin(i * 1.7));
                const close = mid - Math.trunc(15 * Math.sin(i * 1.7 + 0.9));
                const high = Math.max(open, close) + 5 + (i * 7) % 11;
                const low = Math.min(open, close) - 5 - (i * 5) % 13;
                data.push({ timestamp: Date.UTC(2023, 0, 2) + i * 86400000, open: open / 100, high: high / 100,
                            low: low / 100, close: close / 100, volume: 1000000 + (i * 7919) % 2000000 });
            }
            const chart = klinecharts.init('chart');
            chart.setSymbol({ ticker: 'SH600000', pricePrecision: 2, volumePrecision: 0 });
            chart.setPeriod({ span: 1, type: 'day' });
            chart.setDataLoader({ getBars: ({ callback }) => callback(data, false) });
            for (let i = 0; i < 200 && chart.getDataList().length < data.length; ++i)
                await new Promise((resolve) => setTimeout(resolve, 10));
            chart.createIndicator({ name: 'MA', paneId: 'candle_pane' }, true);
            chart.createIndicator('VOL');
            chart.createIndicator('MACD');
            // As many bars in view as our chart shows (its slots are 3 points
            // at the first zoom level): the bar space is fitted until the
            // visible range holds that count.
            const visible = () => {
                const range = chart.getVisibleRange();
                return range.realTo - range.realFrom;
            };
            let space = 3;
            for (let i = 0; i < 8 && target > 0; ++i) {
                chart.setBarSpace(space);
                chart.resize();
                await Promise.resolve();
                const n = visible();
                if (n === target)
                    break;
                space = Math.max(1, space * n / target);
            }
            // Count the drawing calls of one draw, to be sure it draws.
            const proto = CanvasRenderingContext2D.prototype;
            let calls = 0;
            for (const name of ['fillRect', 'stroke', 'fill', 'fillText']) {
                const original = proto[name];
                proto[name] = function (...args) { ++calls; return original.apply(this, args); };
            }
            const draw = async () => {
                chart.resize();
                await Promise.resolve();
            };
            await draw();
            const callsPerDraw = calls;
            for (let i = 0; i < 30; ++i)
                await draw();
            const means = [];
            for (let b = 0; b < batches; ++b) {
                const start = performance.now();
                for (let i = 0; i < perBatch; ++i)
                    await draw();
                means.push((performance.now() - start) / perBatch);
            }
            means.sort((a, b) => a - b);
            return {
                bars: chart.getDataList().length,
                visible: visible(),
                barSpace: chart.getBarSpace().bar,
                panes: chart.getIndicators().map((indicator) => indicator.name),
                callsPerDraw,
                ms: means[Math.floor(means.length / 2)],
            };
        }, batches, perBatch, visibleBars);
        // KLC_SHOT=<file.png> keeps a picture of what was timed.
        if (process.env.KLC_SHOT)
            await page.screenshot({ path: process.env.KLC_SHOT });
        console.log(JSON.stringify(result));
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
