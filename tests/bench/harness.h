// A small timing harness for the control desk's benchmarks. Every figure is timed side by
// side with its floor in the same process, in alternating runs (figure first in even runs,
// floor first in odd ones), so that drift of the shared machine hits both; each run gives
// one ratio, and a row reports the median and range of the figure, the floor and the ratio.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

// Median, least and greatest of a set of samples.
struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

inline Spread SpreadOf(std::vector<double> samples)
{
    Spread s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    s.low = samples.front();
    s.high = samples.back();
    return s;
}

inline double Now()
{
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Microseconds per iteration of body(i) over n iterations.
template <class Body> double MicrosPer(int n, Body&& body)
{
    double start = Now();
    for (int i = 0; i < n; ++i) body(i);
    return (Now() - start) * 1e6 / n;
}

struct Settings {
    int runs = 7;         // timed runs of each figure and of its floor
    double scale = 1.0;   // multiplies every figure's iteration count
};

// What happens between two timed runs, outside the timing (the simulated card's request
// list is cleared there, so that it never grows during a run).
typedef void (*BetweenRuns)();

// One row: a figure against its floor. goal 0 means the row is only reported.
struct Row {
    std::string key;
    std::string title;
    double goal = 0;
    std::vector<double> figure;
    std::vector<double> floor;
    std::vector<double> ratio;
};

// Times figure and floor for settings.runs runs of n iterations each (n scaled), after one
// untimed warm-up of each. beforeFigure and beforeFloor run before each run of the one and
// the other, outside the timing (a figure and its floor may need the program in two states).
template <class Figure, class Floor>
Row MeasureFrom(const Settings& settings, BetweenRuns beforeFigure, BetweenRuns beforeFloor, const char* key,
                const char* title, double goal, int n, Figure&& figure, Floor&& floor)
{
    Row row;
    row.key = key;
    row.title = title;
    row.goal = goal;
    int iterations = std::max(1, static_cast<int>(n * settings.scale));
    beforeFigure();
    MicrosPer(std::max(1, iterations / 4), figure);
    beforeFloor();
    MicrosPer(std::max(1, iterations / 4), floor);
    for (int run = 0; run < settings.runs; ++run) {
        double f = 0, b = 0;
        if (run % 2 == 0) {
            beforeFigure();
            f = MicrosPer(iterations, figure);
            beforeFloor();
            b = MicrosPer(iterations, floor);
        } else {
            beforeFloor();
            b = MicrosPer(iterations, floor);
            beforeFigure();
            f = MicrosPer(iterations, figure);
        }
        row.figure.push_back(f);
        row.floor.push_back(b);
        row.ratio.push_back(f / b);
    }
    return row;
}

// The same, with one thing done between any two runs.
template <class Figure, class Floor>
Row Measure(const Settings& settings, BetweenRuns between, const char* key, const char* title, double goal, int n,
            Figure&& figure, Floor&& floor)
{
    return MeasureFrom(settings, between, between, key, title, goal, n, figure, floor);
}

// Times one part alone (for finding where the time of a figure goes).
template <class Body>
Spread MeasurePart(const Settings& settings, BetweenRuns between, int n, Body&& body)
{
    int iterations = std::max(1, static_cast<int>(n * settings.scale));
    std::vector<double> samples;
    between();
    MicrosPer(std::max(1, iterations / 4), body);
    for (int run = 0; run < settings.runs; ++run) {
        between();
        samples.push_back(MicrosPer(iterations, body));
    }
    return SpreadOf(samples);
}

}  // namespace bench
