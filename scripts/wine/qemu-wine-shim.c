/*
 * LD_PRELOAD shim for Debian 12's 32-bit Wine 8 (wine32:i386) running under
 * qemu-i386 7.2 (qemu-user) on a kernel that cannot run i386 code itself.
 * Built with: gcc -m32 -O2 -shared -fPIC -o qemu-wine-shim.so qemu-wine-shim.c -ldl -lpthread
 *
 * It works around three qemu-user behaviours that break Wine:
 *  1. qemu 7.2 treats MAP_FIXED_NOREPLACE as a plain hint, so Wine's address
 *     space reservations land elsewhere and the shared user data page at
 *     0x7ffe0000 cannot be mapped. mmap() here emulates the flag.
 *  2. qemu keeps one emulated GDT for all threads, so GDT TLS entries
 *     (set_thread_area) have one base for the whole process. Wine's TEB
 *     selector in %fs: set_thread_area through syscall() is refused, and Wine
 *     falls back to one LDT entry per thread.
 *  3. The same for glibc's TLS in %gs, which Wine reloads in its signal
 *     handlers: every thread gets its own LDT entry for %gs (allocated from the
 *     top of the LDT; Wine allocates from entry 512 up). Threads are created
 *     one at a time with the GDT entry briefly holding the creator's TLS, so
 *     that clone(CLONE_SETTLS) still hands the new thread its own.
 */
#define _GNU_SOURCE
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/syscall.h>
#include <asm/ldt.h>
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

/* 1. MAP_FIXED_NOREPLACE */
typedef void *(*mmap64_fn)(void *, size_t, int, int, int, off64_t);
static void *do_map(void *a, size_t l, int p, int f, int fd, off64_t o)
{
    static mmap64_fn real;
    if (!real) real = (mmap64_fn)dlsym(RTLD_NEXT, "mmap64");
    if (!(f & MAP_FIXED_NOREPLACE)) return real(a, l, p, f, fd, o);
    void *r = real(a, l, p, f & ~MAP_FIXED_NOREPLACE, fd, o);
    if (r != MAP_FAILED && r != a) { munmap(r, l); errno = EEXIST; return MAP_FAILED; }
    return r;
}
void *mmap64(void *a, size_t l, int p, int f, int fd, off64_t o) { return do_map(a, l, p, f, fd, o); }
void *mmap(void *a, size_t l, int p, int f, int fd, off_t o) { return do_map(a, l, p, f, fd, (off64_t)(uint32_t)o); }

/* 2. set_thread_area from Wine */
typedef long (*syscall_fn)(long, long, long, long, long, long, long);
static long real_syscall(long n, long a, long b, long c, long d, long e, long f)
{
    static syscall_fn real;
    if (!real) real = (syscall_fn)dlsym(RTLD_NEXT, "syscall");
    return real(n, a, b, c, d, e, f);
}
long syscall(long n, ...)
{
    va_list ap; long a[6];
    if (n == SYS_set_thread_area) { errno = ENOSYS; return -1; }
    va_start(ap, n);
    for (int i = 0; i < 6; i++) a[i] = va_arg(ap, long);
    va_end(ap);
    return real_syscall(n, a[0], a[1], a[2], a[3], a[4], a[5]);
}

/* 3. glibc's %gs */
static pthread_mutex_t ldt_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_mutex_t create_lock = PTHREAD_MUTEX_INITIALIZER;
static int ldt_next = 8191;
static unsigned short gdt_gs;
static unsigned int my_tcb(void) { unsigned int t; __asm__ volatile("movl %%gs:0,%0" : "=r"(t)); return t; }
static unsigned short get_gs(void) { unsigned short s; __asm__ volatile("movw %%gs,%0" : "=r"(s)); return s; }
static void set_gs(unsigned short s) { __asm__ volatile("movw %0,%%gs" : : "r"(s) : "memory"); }
static void fill(struct user_desc *d, int e, unsigned int base)
{
    memset(d, 0, sizeof *d);
    d->entry_number = e; d->base_addr = base; d->limit = 0xfffff;
    d->seg_32bit = 1; d->limit_in_pages = 1; d->useable = 1;
}
static void move_gs_to_ldt(void)
{
    unsigned int tcb = my_tcb();
    pthread_mutex_lock(&ldt_lock);
    int e = ldt_next >= 4096 ? ldt_next-- : -1;  /* never reused: 4096 threads per process */
    pthread_mutex_unlock(&ldt_lock);
    if (e < 0) return;
    struct user_desc d; fill(&d, e, tcb);
    if (real_syscall(SYS_modify_ldt, 0x11, (long)&d, sizeof d, 0, 0, 0) != 0) return;
    set_gs((e << 3) | 7);
}
__attribute__((constructor)) static void shim_init(void)
{
    unsetenv("LD_PRELOAD");  /* not for the 64-bit programs started from here */
    gdt_gs = get_gs();
    if (!(gdt_gs & 4)) move_gs_to_ldt(); else gdt_gs = 0;
}
struct start { void *(*fn)(void *); void *arg; sem_t moved; };
static void *trampoline(void *p)
{
    struct start *s = p;
    void *(*fn)(void *) = s->fn; void *arg = s->arg;
    move_gs_to_ldt();
    sem_post(&s->moved);
    return fn(arg);
}
typedef int (*pc_fn)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
int pthread_create(pthread_t *t, const pthread_attr_t *a, void *(*fn)(void *), void *arg)
{
    static pc_fn real;
    if (!real) real = (pc_fn)dlsym(RTLD_NEXT, "pthread_create");
    unsigned short mine = get_gs();
    if (!gdt_gs || !(mine & 4)) return real(t, a, fn, arg);
    struct start s = { fn, arg };
    sem_init(&s.moved, 0, 0);
    pthread_mutex_lock(&create_lock);
    struct user_desc d; fill(&d, gdt_gs >> 3, my_tcb());
    real_syscall(SYS_set_thread_area, (long)&d, 0, 0, 0, 0, 0);
    set_gs(gdt_gs);
    int r = real(t, a, trampoline, &s);
    set_gs(mine);
    if (!r) while (sem_wait(&s.moved) && errno == EINTR) ;
    pthread_mutex_unlock(&create_lock);
    sem_destroy(&s.moved);
    return r;
}
