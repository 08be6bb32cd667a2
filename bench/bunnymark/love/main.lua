-- bunnymark for LOVE:  love love/ N DRAW SECONDS
-- N bunnies (26 x 37 pixels) bouncing under gravity in 640 x 480, one love.graphics.draw
-- each (DRAW 0: a love.draw that draws nothing). After a warm-up of WARMUP frames the
-- frames are counted for SECONDS of processor time (os.clock: every thread of the
-- process, the rasteriser's included) and the rate is printed as "steps/s RATE".
local WARMUP = 10
local count, drawing, seconds = 1000, true, 5
local width, height = 640, 480
local image
local bunnies = {}
local frames, start = 0, nil

-- The same random sequence kind as the game's: uniform in [0, high).
local function random(high) return love.math.random() * high end

function love.load(args)
  count = tonumber(args[1]) or count
  drawing = (tonumber(args[2]) or 1) ~= 0
  seconds = tonumber(args[3]) or seconds
  love.math.setRandomSeed(1)
  local data = love.image.newImageData(26, 37)
  data:mapPixel(function() return 0xE0 / 255, 0xB0 / 255, 0x80 / 255, 1 end)
  image = love.graphics.newImage(data)
  love.graphics.setBackgroundColor(0, 0, 0, 1)
  for i = 1, count do
    bunnies[i] = {x = random(width - 26), y = random(100), hspeed = random(10) - 5, vspeed = 0}
  end
end

function love.update()
  local right, floor = width - 26, height - 37
  for i = 1, count do
    local b = bunnies[i]
    b.vspeed = b.vspeed + 0.5
    b.x = b.x + b.hspeed
    b.y = b.y + b.vspeed
    if b.x > right then
      b.x = right
      b.hspeed = -b.hspeed
    elseif b.x < 0 then
      b.x = 0
      b.hspeed = -b.hspeed
    end
    if b.y > floor then
      b.y = floor
      b.vspeed = -b.vspeed * 0.85
      if random(1) < 0.5 then b.vspeed = b.vspeed - random(6) end
    elseif b.y < 0 then
      b.y = 0
      b.vspeed = 0
    end
  end
  frames = frames + 1
  if frames == WARMUP then
    start = os.clock()
  elseif start and os.clock() - start >= seconds then
    print(string.format("steps/s %.1f", (frames - WARMUP) / (os.clock() - start)))
    love.event.quit()
  end
end

function love.draw()
  if not drawing then return end
  local draw = love.graphics.draw
  for i = 1, count do
    local b = bunnies[i]
    draw(image, b.x, b.y)
  end
end
