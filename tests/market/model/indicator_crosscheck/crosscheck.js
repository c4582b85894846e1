#!/usr/bin/env node
// Compares our single-precision MA, MACD, RSI and BOLL (dumped as JSON by
// TechLineCrossCheckTest) with the npm package technicalindicators (v3).
//
// Usage: node crosscheck.js <dump.json> <technicalindicators package folder>
// Exit: 0 all expected agreements hold, 1 one does not, 77 the package
// cannot be loaded (the test skips).
//
// Where the formulas are the same we expect agreement within float
// tolerance. Where our rules differ on purpose the differences are measured
// and printed, and only their expected shape is checked:
//  - MA: the same simple average once the window is full; before that we
//    average the bars so far, the package gives nothing.
//  - MACD: the same EMA weights 2/(N+1), but we seed both averages with the
//    first price and DEA with 0 on bar 0, the package seeds each EMA with the
//    SMA of its first N inputs. The seeds decay, so agreement is checked
//    only from bar 200 on. (Our histogram, drawn as 2 * (DIF - DEA), is twice
//    the package's MACD - signal.)
//  - RSI: ours is the plain share of rises in the sum of the last N changes
//    (Cutler). The package's RSI uses Wilder smoothing and prints 2
//    decimals; it differs by design. Ours is checked against a Cutler RSI
//    built from the package's SMA of gains and losses.
//  - BOLL: the middle line is the package's SMA; both use the population
//    deviation (divide by N). Our first band is on bar N, not N - 1, and our
//    sum of squares drops its fraction after each addition, so our bands are
//    a little narrower: the variance loses less than 1 raw unit squared,
//    which is checked.

'use strict';

const fs = require('fs');
const path = require('path');

const [dumpPath, packageDir] = process.argv.slice(2);
if (!dumpPath || !packageDir) {
    console.error('usage: crosscheck.js <dump.json> <package folder>');
    process.exit(2);
}

let ti;
try {
    ti = require(path.resolve(packageDir));
} catch (e) {
    console.log('SKIP: cannot load technicalindicators from ' + packageDir + ': ' + e.message);
    process.exit(77);
}

const dump = JSON.parse(fs.readFileSync(dumpPath, 'utf8'));
const closes = dump.closes;            // raw integers, price * 10^decimals
const scale = Math.pow(10, dump.decimals);
const prices = closes.map((c) => c / scale);
const n = closes.length;

let failures = 0;
const lines = [];

// Largest relative (or absolute when expected is small) difference over the
// given bars; ours and theirs are callbacks of the bar index.
function compare(name, from, to, ours, theirs, tolerance, expectAgreement, note) {
    let worst = 0;
    let worstBar = -1;
    for (let i = from; i < to; ++i) {
        const a = ours(i);
        const b = theirs(i);
        const diff = Math.abs(a - b) / Math.max(1, Math.abs(b));
        if (diff > worst) {
            worst = diff;
            worstBar = i;
        }
    }
    const ok = !expectAgreement || worst <= tolerance;
    if (!ok)
        ++failures;
    lines.push(
        (expectAgreement ? (ok ? 'agree   ' : 'DISAGREE') : 'differs ') + '  ' + name.padEnd(28) +
        ' bars ' + String(from).padStart(3) + '..' + String(to - 1).padEnd(4) +
        ' max diff ' + worst.toExponential(2) + (worstBar >= 0 ? ' (bar ' + worstBar + ')' : '') +
        (expectAgreement ? ' tolerance ' + tolerance.toExponential(0) : '') + (note ? '  ' + note : ''));
    return worst;
}

// Aligns a package result (which starts at bar start) with bar indices.
function at(result, start) {
    return (i) => result[i - start];
}

// --- MA ------------------------------------------------------------------------------
const maPeriods = [5, 10, 20, 30];
maPeriods.forEach((p, k) => {
    const sma = ti.SMA.calculate({period: p, values: closes});
    compare('MA' + p + ' (raw units)', p - 1, n, (i) => dump.ma[i][k], at(sma, p - 1), 1e-5, true);
    // Partial averages before the window is full: ours only.
    compare('MA' + p + ' partial average', 0, p - 1, (i) => dump.ma[i][k],
        (i) => closes.slice(0, i + 1).reduce((s, x) => s + x, 0) / (i + 1), 1e-5, true,
        'package: no value');
});

// --- MACD ---------------------------------------------------------------------------
const macd = ti.MACD.calculate({
    values: prices, fastPeriod: 12, slowPeriod: 26, signalPeriod: 9,
    SimpleMAOscillator: false, SimpleMASignal: false,
});
const macdStart = n - macd.length;
const settled = 200;
compare('MACD DIF vs MACD', settled, n, (i) => dump.macd[i][2], (i) => macd[i - macdStart].MACD,
    5e-5, true);
compare('MACD DEA vs signal', settled, n, (i) => dump.macd[i][3], (i) => macd[i - macdStart].signal,
    5e-5, true);
compare('MACD DIF, seed not decayed', macdStart, 60, (i) => dump.macd[i][2],
    (i) => macd[i - macdStart].MACD, 0, false, 'first price vs SMA seed');
const ema12 = ti.EMA.calculate({period: 12, values: prices});
compare('EMA12 (fast average)', settled, n, (i) => dump.macd[i][0], at(ema12, 11), 1e-5, true);

// --- RSI ----------------------------------------------------------------------------
const gains = [];
const losses = [];
for (let i = 1; i < n; ++i) {
    gains.push(Math.max(0, closes[i] - closes[i - 1]));
    losses.push(Math.max(0, closes[i - 1] - closes[i]));
}
[6, 12, 24].forEach((p, k) => {
    const g = ti.SMA.calculate({period: p, values: gains});
    const l = ti.SMA.calculate({period: p, values: losses});
    // gains[j] is the change into bar j + 1, so the SMA ending at gains[i - 1]
    // covers the p changes into bar i: its index is i - p.
    const cutler = (i) => (g[i - p] + l[i - p] === 0 ? 0 : (100 * g[i - p]) / (g[i - p] + l[i - p]));
    compare('RSI' + p + ' vs Cutler (SMA)', p, n, (i) => dump.rsi[i][k], cutler, 1e-5, true);
    const wilder = ti.RSI.calculate({period: p, values: closes});
    compare('RSI' + p + ' vs RSI (Wilder)', p, n, (i) => dump.rsi[i][k], at(wilder, n - wilder.length),
        0, false, 'smoothing differs by design');
    for (let i = 0; i < p; ++i) {
        if (dump.rsi[i][k] !== 0) {
            ++failures;
            lines.push('DISAGREE  RSI' + p + ' should be 0 before bar ' + p);
            break;
        }
    }
});

// --- BOLL -----------------------------------------------------------------------------
const bb = ti.BollingerBands.calculate({period: 26, stdDev: 2, values: prices});
const bbStart = n - bb.length;  // bar 25
compare('BOLL middle vs middle', 26, n, (i) => dump.boll[i][0], (i) => bb[i - bbStart].middle,
    1e-5, true);
// Each truncation loses less than 1 raw unit squared of the sum of squares,
// N of them less than N: our variance (raw units) is below the package's by
// less than 1, never above it beyond float noise.
{
    let least = Infinity;
    let most = -Infinity;
    for (let i = 26; i < n; ++i) {
        const ours = ((dump.boll[i][1] - dump.boll[i][2]) * scale) / 4;
        const theirs = ((bb[i - bbStart].upper - bb[i - bbStart].lower) * scale) / 4;
        const lost = theirs * theirs - ours * ours;
        least = Math.min(least, lost);
        most = Math.max(most, lost);
    }
    const ok = least >= -0.05 && most <= 1.05;
    if (!ok)
        ++failures;
    lines.push((ok ? 'agree   ' : 'DISAGREE') + '  ' + 'BOLL variance lost'.padEnd(28) +
        ' bars  26..' + String(n - 1).padEnd(4) + ' ' + least.toFixed(3) + ' .. ' + most.toFixed(3) +
        ' raw units^2, bound 0 .. 1  truncated sum of squares');
}
if (dump.boll[25][0] !== 0 || bb[25 - bbStart] === undefined) {
    ++failures;
    lines.push('DISAGREE  BOLL first band: ours should start on bar 26, the package on bar 25');
} else {
    lines.push('differs   BOLL first band on bar 26 (package: bar 25), by design');
}

console.log(lines.join('\n'));
console.log(failures ? failures + ' expected agreement(s) failed' : 'all expected agreements hold');
process.exit(failures ? 1 : 0);
