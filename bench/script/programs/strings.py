def main():
    text = "the quick brown fox jumps over the lazy dog " * 3 + "needle"
    n = 0
    for _ in range(200000):
        p = text.find("needle") + 1
        piece = text[p - 11:p - 11 + 16]
        r = piece.replace("o", "0")
        n += p + len(r)
    print(n)

main()
