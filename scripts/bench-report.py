#!/usr/bin/env python3
"""The engine's benchmarks beside their peers and floors, as ratios measured in one run.

    scripts/bench-report.py [--quick] [--build-only] [--preset release] [--print]

Every measured command runs on one core: BENCH_CORE when set, else the one core the caller is
pinned to (taskset), else core 0. Benchmarks and the peers they are compared with run in one
process with Google Benchmark's random interleaving of repetitions, or (separate programs) in
alternating rounds; each figure is the median of its repetitions, CPU time unless a row says
otherwise. The table (with the machine and its load) replaces the one between the markers in
docs/performance.md; --quick (a smoke check: few, short repetitions) and --print only print it.
"""
import argparse
import json
import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(ROOT, "docs", "performance.md")
BEGIN = "<!-- bench-report: begin (written by make bench-report) -->"
END = "<!-- bench-report: end -->"


def fail(msg):
    sys.exit(f"bench-report: {msg}")


def pick_core():
    if os.environ.get("BENCH_CORE", "") != "":
        return int(os.environ["BENCH_CORE"])
    cores = os.sched_getaffinity(0)
    return next(iter(cores)) if len(cores) == 1 else 0


class Runner:
    def __init__(self, build, core, quick):
        self.build, self.core, self.quick = build, core, quick
        self.work = tempfile.mkdtemp(prefix="bench-report-")

    def pinned(self, cmd):
        return ["taskset", "-c", str(self.core)] + cmd

    def gbench(self, program, pattern, reps=5, min_time=0.2, env=None):
        """Medians of one benchmark program's runs matching `pattern`: name -> fields."""
        if self.quick:
            reps, min_time = 2, 0.02
        out = os.path.join(self.work, f"{program}.json")
        cmd = self.pinned([os.path.join(self.build, "bench", program),
                           f"--benchmark_filter={pattern}",
                           f"--benchmark_repetitions={reps}",
                           f"--benchmark_min_time={min_time}",
                           "--benchmark_enable_random_interleaving=true",
                           "--benchmark_report_aggregates_only=true",
                           f"--benchmark_out={out}", "--benchmark_out_format=json"])
        print(f"bench-report: {program} {pattern}", file=sys.stderr, flush=True)
        r = subprocess.run(cmd, env={**os.environ, **(env or {})}, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True)
        if r.returncode != 0:
            fail(f"{program} failed:\n{r.stderr}")
        data = json.load(open(out))
        found = {}
        for b in data["benchmarks"]:
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            if b.get("error_occurred"):
                fail(f"{program}: {b['run_name']}: {b.get('error_message')}")
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            b["cpu_ns"] = b["cpu_time"] * scale
            b["real_ns"] = b["real_time"] * scale
            # Without the suffixes a benchmark's settings add (iterations:N, manual_time...).
            name = "/".join(p for p in b["run_name"].split("/")
                            if not p.startswith(("iterations:", "repeats:", "min_time:"))
                            and p not in ("manual_time", "real_time"))
            found[name] = b
        return found

    def cpu_of(self, cmd):
        """(CPU seconds, wall seconds) of one run of `cmd`, from wait4."""
        t0 = time.perf_counter()
        p = subprocess.Popen(self.pinned(cmd), stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        _, status, ru = os.wait4(p.pid, 0)
        wall = time.perf_counter() - t0
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            fail(f"{' '.join(cmd)} exited with {p.returncode}")
        return ru.ru_utime + ru.ru_stime, wall

    def alternate(self, commands, rounds):
        """Runs the named commands one after another, `rounds` times (after one warm-up round):
        name -> (median CPU s, median wall s)."""
        runs = {name: [] for name in commands}
        for r in range(rounds + 1):
            for name, cmd in commands.items():
                m = self.cpu_of(cmd)
                if r > 0:
                    runs[name].append(m)
        return {n: (statistics.median(c for c, _ in v), statistics.median(w for _, w in v))
                for n, v in runs.items()}


def ns(v):
    if v >= 1e6:
        return f"{v / 1e6:.3g} ms"
    if v >= 1e3:
        return f"{v / 1e3:.3g} µs"
    return f"{v:.3g} ns"


class Table:
    def __init__(self):
        self.rows = []

    def ratio(self, what, value, limit, context):
        ok = value <= limit
        self.rows.append((what, f"{value:.2f}x", f"≤ {limit:g}x", "pass" if ok else "FAIL",
                          context))

    def absolute(self, what, value_ns, limit_ns, context=""):
        ok = value_ns <= limit_ns
        self.rows.append((what, ns(value_ns), f"≤ {ns(limit_ns)}", "pass" if ok else "FAIL",
                          context))

    def missing(self, what, why):
        self.rows.append((what, "not measured", "", "FAIL", why))

    def markdown(self):
        lines = ["| what | measured | limit | | context (medians) |", "|---|---|---|---|---|"]
        lines += ["| " + " | ".join(r) + " |" for r in self.rows]
        return "\n".join(lines)


def bot_frame(run, t):
    world = os.path.join(run.work, "game-world.txt")
    b = run.gbench("bench_game",
                   "^BM_(GameFrameMidRun|GameWorldStepAlone|EmptyEngineFrame|BotAlone|ClockPair)(/|$)",
                   env={"HOP_BENCH_WORLD_OUT": world})
    frame = b["BM_GameFrameMidRun"]["cpu_ns"]
    pair = b["BM_ClockPair"]["real_ns"]
    step = b["BM_GameWorldStepAlone"]["real_ns"] - pair / 20
    empty = b["BM_EmptyEngineFrame"]["cpu_ns"]
    bot = b["BM_BotAlone"]["real_ns"] - pair
    parts = step + empty + bot
    t.ratio("bot session frame / the sum of its parts", frame / parts, 1.3,
            f"frame {ns(frame)}; Box2D stepping copies of its world {ns(step)}, empty engine "
            f"frame {ns(empty)}, bot {ns(bot)} (the step and the bot clock-timed, less the clock pair's cost)")
    return world


def box2d_floor(run, t, world):
    what = "Box2D step of the game world / the same with Box2D's timers compiled out"
    floor_build = os.path.join(run.build, "bench-floor")
    ours = os.path.join(floor_build, "box2d_step_ours")
    floor = os.path.join(floor_build, "box2d_step_floor")
    if not world or not (os.path.exists(ours) and os.path.exists(floor)):
        return t.missing(what, f"the floor's build failed (see {floor_build})")
    reps = "3" if run.quick else "9"
    # The two programs alternate; each prints its median, and the rounds' medians are compared.
    vals = {"ours": [], "floor": []}
    for _ in range(2 if run.quick else 5):
        for name, exe in (("ours", ours), ("floor", floor)):
            r = subprocess.run(run.pinned([exe, world, reps]), capture_output=True, text=True)
            if r.returncode != 0:
                return t.missing(what, f"{os.path.basename(exe)}: {r.stderr.strip()}")
            vals[name].append(float(r.stdout.split()[1]))
    med = {name: statistics.median(v) for name, v in vals.items()}
    t.ratio(what, med["ours"] / med["floor"], 1.1,
            f"{ns(med['ours'])} / {ns(med['floor'])} a step (Box2D alone on copies of the "
            f"world as 300 frames of a bot session left it; floor: Box2D {box2d_version()} built from source, timer inline and "
            "empty)")


def box2d_version():
    r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libbox2d-dev"],
                       capture_output=True, text=True)
    return r.stdout.strip() or "?"


def build_floor(build):
    """Builds bench/box2d_floor against Box2D's Debian source (fetched once); False on failure."""
    floor_build = os.path.join(build, "bench-floor")
    src_root = os.path.join(floor_build, "src")
    os.makedirs(src_root, exist_ok=True)
    src = next((os.path.join(src_root, d) for d in sorted(os.listdir(src_root))
                if d.startswith("box2d-") and os.path.isdir(os.path.join(src_root, d))), None)
    if src is None:
        r = subprocess.run(["apt-get", "source", "-qq", "box2d"], cwd=src_root,
                           capture_output=True, text=True)
        if r.returncode != 0:
            print(f"bench-report: apt-get source box2d failed (a deb-src entry is needed):\n"
                  f"{r.stderr}", file=sys.stderr)
            return False
        return build_floor(build)
    flags = subprocess.run(["dpkg-buildflags", "--get", "CXXFLAGS"], capture_output=True,
                           text=True).stdout.strip() or "-O2"
    cfg = ["cmake", "-S", os.path.join(ROOT, "bench", "box2d_floor"), "-B", floor_build,
           "-G", "Ninja", f"-DBOX2D_SOURCE={src}", f"-DCMAKE_CXX_FLAGS={flags}"]
    for cmd in (cfg, ["cmake", "--build", floor_build]):
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            print(f"bench-report: {' '.join(cmd)} failed:\n{r.stdout}{r.stderr}", file=sys.stderr)
            return False
    return True


def sprites(run, t):
    b = run.gbench("bench_render", "^BM_Sprites1000(RenderPass|SdlExactQuads)/0$", reps=9,
                   min_time=0.3)
    ours = b["BM_Sprites1000RenderPass/0"]["cpu_ns"]
    floor = b["BM_Sprites1000SdlExactQuads/0"]["cpu_ns"]
    t.ratio("1,000 blended 32-px sprites: our pass / SDL drawing exact 32x32 quads in one call",
            ours / floor, 1.05, f"{ns(ours)} / {ns(floor)} a frame")


def hit_test(run, t):
    b = run.gbench("bench_input", "^BM_HitTestFrame/colliders:(50|5000)/touches:[01]$")
    cost = {}
    for n in (50, 5000):
        on = b[f"BM_HitTestFrame/colliders:{n}/touches:1"]["cpu_ns"]
        off = b[f"BM_HitTestFrame/colliders:{n}/touches:0"]["cpu_ns"]
        cost[n] = max(on - off, 1e-3) / 8
    t.ratio("hit test, 5,000 colliders / 50", cost[5000] / cost[50], 5,
            f"{ns(cost[5000])} / {ns(cost[50])} a test ((frame with 8 touches - without) / 8)")


def bodies(run, t):
    b = run.gbench("bench_bodies", "^BM_KinematicAwake(Engine|Box2D)/", reps=5, min_time=0.2)
    for n in (1000, 10000, 100000):
        eng = b[f"BM_KinematicAwakeEngine/{n}"]["per_object"] * 1e9
        box = b[f"BM_KinematicAwakeBox2D/{n}"]["per_object"] * 1e9
        t.ratio(f"kinematic bodies awake at rest (sleeping off), {n:,}: engine frame / Box2D "
                "alone stepping them", eng / box, 1.1, f"{ns(eng)} / {ns(box)} a body")


def scale(run, t):
    b = run.gbench("bench_scale",
                   "^BM_(FrameMovingKinematicBodies|Box2DMovingKinematicBodies)/(1000|10000|100000)$"
                   "|^BM_(SetupKinematicBodies|SetupKinematicBodiesUnderParent)/(1000|10000)$"
                   "|^BM_FrameMovingSprites/(1000|100000)$",
                   reps=5, min_time=0.1)
    for n in (1000, 10000, 100000):
        eng = b[f"BM_FrameMovingKinematicBodies/{n}"]["per_object"] * 1e9
        box = b[f"BM_Box2DMovingKinematicBodies/{n}"]["per_object"] * 1e9
        t.ratio(f"kinematic bodies awake (moving), {n:,}: engine frame / Box2D alone stepping "
                "them", eng / box, 1.1, f"{ns(eng)} / {ns(box)} a body")
    for name, what in (("SetupKinematicBodies", "body set-up"),
                       ("SetupKinematicBodiesUnderParent", "body set-up under one parent")):
        s1, s10 = (b[f"BM_{name}/{n}"]["cpu_ns"] for n in (1000, 10000))
        t.ratio(f"{what}, 10,000 / 1,000", s10 / s1, 12, f"{ns(s10)} / {ns(s1)}")
    m1, m100 = (b[f"BM_FrameMovingSprites/{n}"]["per_object"] * 1e9 for n in (1000, 100000))
    t.ratio("moving sprites per object, 100,000 / 1,000", m100 / m1, 1.3,
            f"{ns(m100)} / {ns(m1)} an object")


def keyframes(run, t):
    b = run.gbench("bench_animate", ".", reps=3, min_time=0.1)
    ratios = {}
    for name, r in b.items():
        if name.startswith("Animate/") and "Tweeny/" + name[8:] in b:
            ratios[name[8:]] = r["cpu_ns"] / b["Tweeny/" + name[8:]]["cpu_ns"]
    if not ratios:
        return t.missing("eased keyframes / tweeny, every kind", "no pairs ran")
    worst = max(ratios, key=ratios.get)
    t.ratio(f"eased keyframes / tweeny, the worst of {len(ratios)} kinds ({worst})",
            ratios[worst], 0.4,
            f"best {min(ratios.values()):.2f}x, mean {statistics.mean(ratios.values()):.2f}x")


def startup(run, t):
    game = os.path.join(run.build, "hopball")
    data = os.path.join(run.work, "data")
    os.makedirs(data, exist_ok=True)
    head = [game, "--headless", "--frames", "1", "--mute", "--quiet", "--data-dir", data]
    m = run.alternate({"floor": [os.path.join(run.build, "bench", "bench_startup_floor")],
                       "help": [game, "--help"], "menu": head,
                       "game": head + ["--scene", "gamePlay"]}, 3 if run.quick else 20)
    h = m["help"][0]
    for name, what in (("menu", "menu"), ("game", "game scene")):
        t.ratio(f"start-up to the first frame, headless, {what} / `hopball --help`",
                m[name][0] / h, 3,
                f"{ns(m[name][0] * 1e9)} / {ns(h * 1e9)} CPU (wall {ns(m[name][1] * 1e9)} / "
                f"{ns(m['help'][1] * 1e9)})")
    t.rows.append(("`hopball --help` / a C program linking the same SDL libraries",
                   f"{h / m['floor'][0]:.2f}x", "", "",
                   f"{ns(h * 1e9)} / {ns(m['floor'][0] * 1e9)} CPU (the floor of a start)"))


def container(run, t):
    b = run.gbench("bench_sprite",
                   "^BM_(Container10000Changing|Container10000Steady|PlayStopWith10000)$")
    t.absolute("sprite container, a frame change every tick, 10,000 sprites",
               b["BM_Container10000Changing"]["sprite_tick"] * 1e9, 40, "a sprite a tick")
    t.absolute("sprite container, no frame change, 10,000 sprites",
               b["BM_Container10000Steady"]["sprite_tick"] * 1e9, 3, "a sprite a tick")
    t.absolute("sprite container, one Stop plus one Play, 10,000 registered",
               b["BM_PlayStopWith10000"]["play_stop"] * 1e9, 200, "")


def machine(core, load0):
    model = "?"
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    load1 = os.getloadavg()[0]
    dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no",
                            "--", ".", ":!docs/performance.md"],
                           capture_output=True, text=True).stdout.strip()
    commit = subprocess.run(["git", "-C", ROOT, "log", "-1", "--format=%h %cs"],
                            capture_output=True, text=True).stdout.strip()
    return (f"Commit {commit}{' with changes not yet committed' if dirty else ''}; {model}, {os.cpu_count()} cores, {platform.system()} "
            f"{platform.release()}; pinned to core {core}; load average {load0:.1f} at the start, "
            f"{load1:.1f} at the end; taken {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}.")


def write_doc(text):
    doc = open(DOC).read()
    if BEGIN in doc and END in doc:
        head, rest = doc.split(BEGIN, 1)
        doc = head + BEGIN + "\n" + text + "\n" + END + rest.split(END, 1)[1]
    else:
        doc = doc.rstrip("\n") + "\n\n" + BEGIN + "\n" + text + "\n" + END + "\n"
    tmp = DOC + ".tmp"
    with open(tmp, "w") as f:
        f.write(doc)
    os.replace(tmp, DOC)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--preset", default="release")
    ap.add_argument("--quick", action="store_true", help="few, short repetitions; prints only")
    ap.add_argument("--print", action="store_true", help="prints the table, writes no file")
    ap.add_argument("--build-only", action="store_true", help="builds the floor, measures nothing")
    args = ap.parse_args()
    build = os.path.join(ROOT, "build", args.preset)
    for exe in ("hopball", "bench/bench_game", "bench/bench_startup_floor"):
        if not os.path.exists(os.path.join(build, exe)):
            fail(f"{build}/{exe} is missing: build first (make bench-report does)")
    floor_ok = build_floor(build)
    if args.build_only:
        sys.exit(0 if floor_ok else 1)
    core = pick_core()
    load0 = os.getloadavg()[0]
    run = Runner(build, core, args.quick)
    t = Table()
    world = None
    for name, section in (("bot session frame", lambda: bot_frame(run, t)),
                          ("Box2D's timers", lambda: box2d_floor(run, t, world)),
                          ("sprites", lambda: sprites(run, t)),
                          ("hit test", lambda: hit_test(run, t)),
                          ("kinematic bodies at rest", lambda: bodies(run, t)),
                          ("bodies, set-up and moving sprites", lambda: scale(run, t)),
                          ("keyframes", lambda: keyframes(run, t)),
                          ("start-up", lambda: startup(run, t)),
                          ("sprite container", lambda: container(run, t))):
        try:
            got = section()
            if name == "bot session frame":
                world = got
        except KeyError as e:
            # A benchmark renamed or gone: the row says so, the others are still measured.
            t.missing(name, f"no benchmark {e} in this build")
    text = t.markdown() + "\n\n" + machine(core, load0)
    print(text)
    if not (args.quick or args.print):
        write_doc(text)
        print(f"bench-report: the table is in {os.path.relpath(DOC, ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
