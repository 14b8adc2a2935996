// The first program of the course: print a greeting and the sum of two numbers.
#include <iostream>

int main()
{
    int a = 3;
    int b = 4;
    std::cout << "Hello, Orlune!" << '\n';
    std::cout << a << " + " << b << " = " << a + b << '\n';
    return 0;
}
