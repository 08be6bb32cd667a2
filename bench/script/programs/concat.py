def main():
    chunk = "0123456789abcdef" * 64
    s = ""
    for _ in range(1024):
        s += chunk
    print(len(s))

main()
