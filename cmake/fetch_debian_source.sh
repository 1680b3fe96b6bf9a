#!/usr/bin/env bash
# Fetches one Debian source package of bookworm into a folder of the build and unpacks it, patches
# applied, as Debian builds it.  apt runs on a source list, package lists and cache of its own
# inside CACHE, so the machine's apt configuration is neither read for sources nor changed; apt
# checks the downloaded files against the signed index, this script the .dsc against the hash
# the build expects, and dpkg-source the archives against the .dsc.  A package already unpacked
# is left as it is: a second build fetches nothing.
#   fetch_debian_source.sh CACHE PACKAGE VERSION DSC_SHA256 TREE
# TREE is the folder (under CACHE) that receives the unpacked source.
# METEOR_DEBIAN_MIRROR overrides the mirror, which is otherwise the one this machine's apt uses
# for bookworm's main component.
set -euo pipefail
cache=$1 package=$2 version=$3 dsc_sha256=$4 tree=$5

stamp="$cache/${package}_${version}.unpacked"
if [ -f "$stamp" ] && [ -d "$tree" ]; then exit 0; fi

# The mirror of bookworm's main component in this machine's sources (one-line or deb822 form).
machine_mirror() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 ~ /^deb(-src)?$/ { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
         if ($(i + 1) == "bookworm") { print $i; exit } }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         { uri = ""; suite = 0; main = 0
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^URIs:/) { split($i, w, /[ \t]+/); uri = w[2] }
             if ($i ~ /^Suites:/ && $i ~ /[ \t]bookworm([ \t]|$)/) suite = 1
             if ($i ~ /^Components:/ && $i ~ /[ \t]main([ \t]|$)/) main = 1 }
           if (uri != "" && suite && main) { print uri; exit } }' "$file"
  done
}
mirror=${METEOR_DEBIAN_MIRROR:-$(machine_mirror | head -n 1)}
mirror=${mirror:-http://deb.debian.org/debian}

keyring=/usr/share/keyrings/debian-archive-keyring.gpg
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$cache/download"
echo "deb-src [signed-by=$keyring] $mirror bookworm main" > "$apt_dir/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "Acquire::Languages=none"
)
# apt hands downloads as root to its own unprivileged user, which may not write to this folder.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o "APT::Sandbox::User=root")

# The index once per cache; an index that lacks this version is read anew.
if ! compgen -G "$apt_dir/lists/*_Sources*" >/dev/null \
    || ! apt-get "${apt_options[@]}" -qq source --print-uris "$package=$version" \
           >/dev/null 2>&1; then
  echo "-- Reading bookworm's source index from $mirror"
  apt-get "${apt_options[@]}" -qq update
fi
dsc="$cache/download/${package}_${version#*:}.dsc"
if [ ! -f "$dsc" ] || ! echo "$dsc_sha256  $dsc" | sha256sum --check --status; then
  echo "-- Fetching Debian's source package $package $version"
  (cd "$cache/download" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$version")
fi
if ! echo "$dsc_sha256  $dsc" | sha256sum --check --status; then
  echo "fetch_debian_source: $dsc does not have the expected SHA-256 $dsc_sha256" >&2
  exit 1
fi

rm -rf "$tree" "$stamp"
# dpkg-source checks the archives against the .dsc; the maintainer's signature it cannot check
# without Debian's developer keyring, and says so: its words are shown only when it fails.
if ! dpkg-source -q -x "$dsc" "$tree" >"$cache/dpkg-source.log" 2>&1; then
  cat "$cache/dpkg-source.log" >&2
  exit 1
fi
touch "$stamp"
