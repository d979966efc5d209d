// The program of a game library's link check: it links the whole library against the libraries
// it declares and does nothing when run.
int main() {
    return 0;
}
