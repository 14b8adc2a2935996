// Fill a vector, sort it and print the values with a range-for loop.
#include <algorithm>
#include <iostream>
#include <vector>

int main()
{
    std::vector<int> scores{88, 72, 95, 60};
    std::sort(scores.begin(), scores.end());
    for (int s : scores)
        std::cout << s << ' ';
    std::cout << '\n';
    return 0;
}
