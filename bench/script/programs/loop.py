import math

def main():
    s = 0.0
    i = 0.0
    while i < 10000000:
        s += i * 2 - math.fmod(i, 7)
        i += 1
    print(int(s))

main()
