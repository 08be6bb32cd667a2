local chunk = string.rep("0123456789abcdef", 64)
local s = ""
for _ = 1, 1024 do s = s .. chunk end
print(#s)
