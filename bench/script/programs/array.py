def main():
    s = 0.0
    for _ in range(10):
        a = {}
        i = 0.0
        while i < 30000:
            a[i] = i
            i += 1
        i = 0.0
        while i < 30000:
            s += a[i]
            i += 1
    print(int(s))

main()
