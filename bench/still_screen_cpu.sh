#!/bin/sh
# CPU used by the game showing a still scene in a real window under Xvfb for 10 seconds, as a
# percentage of one core (user + system time from /proc/PID/stat over wall time). Usage:
#   bench/still_screen_cpu.sh [SCENE] [CORE] [GAME FLAGS...]   (defaults: coming_soon, core 3)
#   bench/still_screen_cpu.sh menu 3 --no-animations            (the menu with its idle loops off)
# Extra flags go to the game; SDL_RENDER_DRIVER=software in the environment measures SDL's
# software renderer instead of the one SDL picks. The first two seconds (start-up, first rasters)
# are left out of the measure.
set -eu
scene=${1:-coming_soon}
core=${2:-3}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
flags="$*"
driver="${SDL_RENDER_DRIVER:-default renderer}"
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/default/src/app/quenfold"
data=$(mktemp -d "${TMPDIR:-/tmp}/quenfold_still_cpu.XXXXXX")
trap 'rm -rf "$data"' EXIT
ticks=$(getconf CLK_TCK)
cat >"$data/measure.sh" <<INNER
#!/bin/sh
taskset -c $core "$game" --scene "$scene" --data-dir "$data/save" $flags >/dev/null 2>&1 &
pid=\$!
sleep 2
t0=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
sleep 10
t1=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
kill \$pid
wait \$pid 2>/dev/null || true
awk -v a=\$t0 -v b=\$t1 -v hz=$ticks 'BEGIN { printf "still scene $scene $flags ($driver): %.1f %% of a core over 10 s\n", 100 * (b - a) / hz / 10 }'
INNER
chmod +x "$data/measure.sh"
xvfb-run -a -s "-screen 0 800x1000x24" "$data/measure.sh"
