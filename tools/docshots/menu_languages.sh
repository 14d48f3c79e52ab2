#!/usr/bin/env bash
# Writes docs/screenshots/menu-LANGUAGE.png: the main menu in every language of the text
# table, as a player who chose it in the settings sees it. Usage: tools/docshots/menu_languages.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${TRAINSIM:-build/app/trainsim}
mkdir -p docs/screenshots
# Row 0 of the text table names the languages; column N-1 is language index N-2.
IFS=$'\t' read -r -a header < content/text/MultiLanguageData.txt
for ((i = 1; i < ${#header[@]}; i++)); do
  lang=$(printf '%s' "${header[$i]}" | tr -d '\r')
  out="docs/screenshots/menu-$lang.png"
  "$game" --headless --script - >/dev/null <<SCN
prefs clear
clock utc "2027-03-10T12:00:00Z"
prefs set-int TempForMonth 1
prefs set-int MonthNumber 3
prefs set-int TotalDays 10
prefs set-int Previousvalue 1
prefs set-int Dailyy7 1
prefs set-int CalendarDay 1
prefs set-int RewardClaimed 1
prefs set-string PlayDate "2027-03-10T12:00:00"
prefs set-int LanguageIndex $((i - 1))
load Menu
frames 90
screenshot "$out"
SCN
  echo "$out"
done
