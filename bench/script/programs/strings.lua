local text = string.rep("the quick brown fox jumps over the lazy dog ", 3) .. "needle"
local n = 0
for _ = 0, 199999 do
  local p = string.find(text, "needle", 1, true)
  local piece = string.sub(text, p - 10, p - 10 + 15)
  local r = string.gsub(piece, "o", "0")
  n = n + p + #r
end
print(n)
