# bash completion for kivanor-check                        -*- shell-script -*-
# Completes the options, the --color values, the grades of --sort and the
# FIELD= names; the text after FIELD= is the user's own.

_kivanor_check()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --color)
            COMPREPLY=($(compgen -W 'auto always never' -- "$cur"))
            return
            ;;
        --sort)
            COMPREPLY=($(compgen -W '1 2 3 all' -- "$cur"))
            return
            ;;
        --separator)
            COMPREPLY=($(compgen -W ', .' -- "$cur"))
            return
            ;;
        --sheet)
            _filedir '@(pdf|md)'
            return
            ;;
        -h | --help | --version | --max-line-bytes | --min-thickness | --thickness | \
            --project | --element | --designer)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--help --version --given-loads --sort=
            --separator= --json --batch --max-line-bytes= --explain
            --find-section --min-thickness= --thickness= --all --color=
            --sheet= --project= --element= --designer=' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    # FIELD=TEXT: complete the field name up to its '='; past the '=' no
    # name matches and the text is the user's own.
    COMPREPLY=($(compgen -S = -W 'A B Ugol StrB StrH StrStep ObrB ObrH
        ObrStep Pokr Snow Yf qr qn' -- "$cur"))
    compopt -o nospace
} &&
    complete -F _kivanor_check kivanor-check

# ex: filetype=sh
