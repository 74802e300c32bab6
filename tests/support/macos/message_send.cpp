// objc_msgSend and objc_msgSendSuper, working as the real ones do: they find the method and jump to
// it with every argument register as the caller left it. A call through the wrong signature thus
// hands the method the wrong values, as it would on a Mac. C++ cannot say that.

#if defined(__x86_64__)
asm(R"(
.macro forward_message name, resolver
    .pushsection .text
    .globl \name
    .type \name, @function
\name:
    sub $120, %rsp
    .set offset, 0
    .irp register, rdi, rsi, rdx, rcx, r8, r9, xmm0, xmm1, xmm2, xmm3, xmm4, xmm5, xmm6, xmm7
        movq %\register, offset(%rsp)
        .set offset, offset + 8
    .endr
    mov %rsp, %rdi
    call \resolver
    .set offset, 0
    .irp register, rdi, rsi, rdx, rcx, r8, r9, xmm0, xmm1, xmm2, xmm3, xmm4, xmm5, xmm6, xmm7
        movq offset(%rsp), %\register
        .set offset, offset + 8
    .endr
    add $120, %rsp
    jmp *%rax
    .popsection
.endm
)");
#elif defined(__aarch64__)
asm(R"(
.macro forward_message name, resolver
    .pushsection .text
    .balign 4
    .globl \name
    .type \name, %function
\name:
    sub sp, sp, 144
    .set offset, 0
    .irp register, x0, x1, x2, x3, x4, x5, x6, x7, x8, x30, d0, d1, d2, d3, d4, d5, d6, d7
        str \register, [sp, offset]
        .set offset, offset + 8
    .endr
    mov x0, sp
    bl \resolver
    mov x16, x0
    .set offset, 0
    .irp register, x0, x1, x2, x3, x4, x5, x6, x7, x8, x30, d0, d1, d2, d3, d4, d5, d6, d7
        ldr \register, [sp, offset]
        .set offset, offset + 8
    .endr
    add sp, sp, 144
    br x16
    .popsection
.endm
)");
#endif

asm(R"(
forward_message objc_msgSend, resolveMessage
forward_message objc_msgSendSuper, resolveSuperMessage
)");
