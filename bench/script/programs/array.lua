local s = 0
for _ = 1, 10 do
  local a = {}
  for i = 0, 29999 do a[i] = i end
  for i = 0, 29999 do s = s + a[i] end
end
print(string.format("%d", s))
