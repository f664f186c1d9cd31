      *> The benchmark's COBOL side: the fill's start and read-next loop over
      *> CNTEELEN.DAT for one appliance, counting the contracts read.
      *> Called by name with the file name (265), the appliance code (9) and
      *> the count (9 digits, out).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. cntloop.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
       COPY "cntfile.cpy".
       DATA DIVISION.
       FILE SECTION.
       COPY "cntrecord.cpy".
       WORKING-STORAGE SECTION.
       01 WS-NAME PIC X(265).
       01 WS-ST   PIC XX.
       LINKAGE SECTION.
       01 LK-NAME  PIC X(265).
       01 LK-APPA  PIC X(9).
       01 LK-COUNT PIC 9(9).
       PROCEDURE DIVISION USING LK-NAME LK-APPA LK-COUNT.
           MOVE LK-NAME TO WS-NAME
           MOVE 0 TO LK-COUNT
           OPEN I-O CNT
           IF WS-ST NOT = "00"
               MOVE 1 TO RETURN-CODE
               GOBACK
           END-IF
           MOVE ALL "0" TO CNT-REC
           MOVE LK-APPA TO CNT-APPA
           START CNT KEY IS NOT LESS THAN CNT-ALT1
           PERFORM UNTIL WS-ST NOT = "00"
               READ CNT NEXT
               IF WS-ST = "00"
                   IF CNT-APPA NOT = LK-APPA
                       MOVE "99" TO WS-ST
                   ELSE
                       ADD 1 TO LK-COUNT
                   END-IF
               END-IF
           END-PERFORM
           CLOSE CNT
           MOVE 0 TO RETURN-CODE
           GOBACK.
