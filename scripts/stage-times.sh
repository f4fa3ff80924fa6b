# Stage timing for the CI scripts (sourced, not run). Each stage records its
# wall-clock time and the CPU time (user + system) of the processes it ran, so
# a slow stage shows at once and the figures say what the run would take on a
# machine with fewer or idle cores. Scripts called by a timing script append
# to the same record (TEMBRIX_STAGE_FILE), and the outermost one prints the
# table.

tembrix_clock_ticks="$(getconf CLK_TCK)"

# CPU time of this shell's finished children, in clock ticks.
tembrix_children_cpu()
{
    local stat fields
    stat="$(< "/proc/$$/stat")"
    # The command name in parentheses may hold spaces: split after it.
    read -r -a fields <<< "${stat##*) }"
    echo $((fields[13] + fields[14]))
}

tembrix_duration()
{
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

stage_begin()
{
    tembrix_stage_name="$1"
    tembrix_stage_wall="$SECONDS"
    tembrix_stage_cpu="$(tembrix_children_cpu)"
    echo "== stage: $tembrix_stage_name (load: $(cut -d' ' -f1-3 /proc/loadavg))"
}

stage_end()
{
    local wall cpu
    wall=$((SECONDS - tembrix_stage_wall))
    cpu=$((($(tembrix_children_cpu) - tembrix_stage_cpu) / tembrix_clock_ticks))
    echo "== stage: $tembrix_stage_name took $(tembrix_duration "$wall") (CPU $(tembrix_duration "$cpu"))"
    if [ -n "${TEMBRIX_STAGE_FILE:-}" ]; then
        printf '%s\t%d\t%d\t%s\n' "$tembrix_stage_name" "$wall" "$cpu" \
            "$(cut -d' ' -f1 /proc/loadavg)" >> "$TEMBRIX_STAGE_FILE"
    fi
}

# Prints every stage recorded so far with the totals.
stage_summary()
{
    [ -s "${TEMBRIX_STAGE_FILE:-}" ] || return 0
    local name wall cpu load total_wall=0 total_cpu=0
    echo "== stage times ($(nproc) cores; CPU is user + system of every process the stage ran)"
    printf '   %-28s %9s %9s %6s\n' stage wall CPU load
    while IFS=$'\t' read -r name wall cpu load; do
        printf '   %-28s %9s %9s %6s\n' "$name" "$(tembrix_duration "$wall")" "$(tembrix_duration "$cpu")" "$load"
        total_wall=$((total_wall + wall))
        total_cpu=$((total_cpu + cpu))
    done < "$TEMBRIX_STAGE_FILE"
    printf '   %-28s %9s %9s\n' total "$(tembrix_duration "$total_wall")" "$(tembrix_duration "$total_cpu")"
}

# The outermost timing script owns the record and prints it when it exits,
# whether the run passed or not.
stage_init()
{
    if [ -z "${TEMBRIX_STAGE_FILE:-}" ]; then
        TEMBRIX_STAGE_FILE="$(mktemp)"
        export TEMBRIX_STAGE_FILE
        trap 'stage_summary; rm -f "$TEMBRIX_STAGE_FILE"' EXIT
    fi
}
