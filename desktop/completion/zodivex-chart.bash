# bash completion for zodivex-chart: its options, the values of those that take a list, and
# file names by the extensions each file option takes.

_zodivex_chart_zones() {
    local zi=${TZDIR:-/usr/share/zoneinfo}/tzdata.zi
    [[ -r $zi ]] || return 0
    # Zones ("Z name ...") and links ("L target name").
    awk '$1 == "Z" { print $2 } $1 == "L" { print $3 }' "$zi" 2>/dev/null
}

_zodivex_chart() {
    local cur prev words cword
    _init_completion -s || return

    case $prev in
        --fold) COMPREPLY=($(compgen -W 'first second' -- "$cur")); return ;;
        --ephemeris) COMPREPLY=($(compgen -W 'model precise' -- "$cur")); return ;;
        --paper) COMPREPLY=($(compgen -W 'a4 letter' -- "$cur")); return ;;
        --events)
            COMPREPLY=($(compgen -W 'aspect ingress station lunation eclipse return all' -- "$cur"))
            return ;;
        --bodies)
            COMPREPLY=($(compgen -W 'sun moon mercury venus mars jupiter saturn uranus neptune
                pluto node ascendant mc' -- "$cur"))
            return ;;
        --house-system)
            COMPREPLY=($(compgen -W 'koch placidus regiomontanus campanus equal whole-sign
                porphyry alcabitius topocentric morinus meridian' -- "$cur"))
            return ;;
        --zodiac)
            COMPREPLY=($(compgen -W 'tropical sidereal:lahiri sidereal:fagan-bradley
                sidereal:krishnamurti sidereal:raman sidereal:yukteshwar sidereal:jn-bhasin
                sidereal:true-citra' -- "$cur"))
            return ;;
        --points)
            COMPREPLY=($(compgen -W 'true-node mean-lilith true-lilith chiron none' -- "$cur"))
            return ;;
        --aspects) _filedir json; return ;;
        --step) COMPREPLY=($(compgen -W '1min 15min 1h 1d 7d 1mo 1y -1d' -- "$cur")); return ;;
        --tz | --zone-history) COMPREPLY=($(compgen -W "$(_zodivex_chart_zones)" -- "$cur")); return ;;
        --png | --sheet) _filedir png; return ;;
        --svg) _filedir svg; return ;;
        --pdf) _filedir pdf; return ;;
        --chart | --save | --natal | --second) _filedir '@(json|aaf)'; return ;;
        --animate) _filedir '@(gif|webp)'; return ;;
        --batch)
            _filedir '@(json|aaf|jsonl|ndjson|txt)'
            [[ -z $cur || $cur == - ]] && COMPREPLY+=(-)
            return
            ;;
        --date | --time | --zone | --place | --places | --lon | --lat | --seed | --pick | --natal-pick | \
            --frames | --fps | --jobs | --until)
            return ;;  # a value of the user's own
    esac

    if [[ $cur == -* ]]; then
        local options='--date --time --zone --tz --fold --place --places --zone-history --lon --lat
            --ephemeris --house-system --zodiac --points --aspects --json --png --svg --pdf
            --paper --no-caption --houses --no-ascmc
            --no-aspects --fixed-zodiac --common-radius --seed --sheet --chart --pick --save
            --animate --step --frames --fps --batch --jobs --events --until --bodies --natal
            --natal-pick --progressed --second --help --version'
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    fi
} && complete -F _zodivex_chart zodivex-chart

# The window takes one chart file.
_zodivex() {
    local cur prev words cword
    _init_completion || return
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
        return
    fi
    _filedir '@(json|aaf)'
} && complete -F _zodivex zodivex
