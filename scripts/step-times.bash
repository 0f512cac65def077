# Sourced by the scripts. step NAME COMMAND... runs the command and prints a line with the step's
# name, its wall seconds and the processor seconds of everything it ran; with VEK_STEP_TIMES set
# (continuous integration sets it) the line is also appended to that file, for a summary.
step_cpu_ticks() {
    # The shell's waited-for children: fields 16 and 17 of its stat line (after the name).
    local stat
    read -r stat </proc/$$/stat
    stat=${stat##*) }
    local -a fields
    read -r -a fields <<<"$stat"
    echo $((fields[13] + fields[14]))
}

step() {
    local name=$1
    shift
    local start ticks
    start=$(date +%s%N)
    ticks=$(step_cpu_ticks)
    local status=0
    "$@" || status=$?
    local wall cpu line
    wall=$((($(date +%s%N) - start) / 1000000))
    cpu=$((($(step_cpu_ticks) - ticks) * 1000 / $(getconf CLK_TCK)))
    line=$(printf '%-28s %6d.%01d s  (processor %d s)' "$name" $((wall / 1000)) $((wall % 1000 / 100)) \
        $((cpu / 1000)))
    if [ "$status" -ne 0 ]; then
        line="$line  FAILED"
    fi
    echo "step: $line" >&2
    if [ -n "${VEK_STEP_TIMES:-}" ]; then
        echo "$line" >>"$VEK_STEP_TIMES"
    fi
    return "$status"
}
