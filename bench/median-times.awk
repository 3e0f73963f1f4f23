# The medians of /usr/bin/time lines "FORM S s KB KB, cpu U s + S s", one set per form; a script
# adds its own END rule after this file's to compare them (time, memory and cpu by form).
{ time[$1] = time[$1] " " $2; memory[$1] = memory[$1] " " $4; cpu[$1] = cpu[$1] " " ($7 + $10) }
function median(list,   n, values, i, j, t) {
  n = split(list, values, " ")
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
    if (values[j] + 0 < values[i] + 0) { t = values[i]; values[i] = values[j]; values[j] = t }
  return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
}
END {
  for (form in time)
    printf "median %-10s %7.2f s %8d KB, cpu %6.2f s\n", form, median(time[form]),
           median(memory[form]), median(cpu[form])
}
