// Program entry of the player. For now it brings up the core and exits;
// the host application grows around it.
#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("ardyn-player\n");
    return 0;
}
